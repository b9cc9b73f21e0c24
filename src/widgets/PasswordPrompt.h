#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The password prompt over the show: the user's name, a masked field, OK and Cancel. It is
// accepted only once PAM has accepted the password; after a wrong one it says so and takes no new
// attempt for two seconds, dropping the keys typed meanwhile, and then gives the field the focus
// again. The password is never shown, logged or kept. With an owner it is drawn inside the owner's
// window, centred.
class PasswordPrompt : public QDialog {
    Q_OBJECT
public:
    explicit PasswordPrompt(QWidget* owner = nullptr);

    // Whether text, a key's text, types into the field: one or more printable characters (a key
    // such as Shift, an arrow, Escape or Return types none).
    static bool Printable(const QString& text);

    // Starts the field with what was typed onto the locked screen to bring the prompt; the keys
    // typed next go after it.
    void StartWith(const QString& typed);

    // Ends the prompt with result, as QDialog does, and tells Answered.
    void done(int result) override;

    QLineEdit* Password = nullptr;
    QLabel* Message = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;

signals:
    // The prompt's answer, once it is done: true once PAM has accepted the password, false for
    // Cancel or Escape.
    void Answered(bool accepted);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check();
    bool KeepTyped = false;  // the next key goes after the text the prompt started with
};
