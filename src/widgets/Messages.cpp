/*
 * Both functions show a MsgBox with a lone OK button and ignore its result. An empty helpFile is
 * answered at once under the window's own title; otherwise the browser call gets a callback that
 * reports under the application's title.
 */
#include "widgets/Messages.h"

#include "platform/Browser.h"
#include "widgets/MessageBox.h"
#include "core/PlatformError.h"
#include "core/Brindlewick.h"

#include <QPointer>
#include <QWidget>

void ShowHelpContents(QWidget* window, const QString& helpFile) {
    if (helpFile.isEmpty()) {
        MsgBox(window, QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."),
               MsgButtons::Ok, MsgIcon::Information, window->windowTitle());
        return;
    }
    // Told when known, which may be after this returns: the window may have closed by then.
    QPointer<QWidget> owner(window);
    // helpFile is captured by value, since the caller's string may be gone when the callback runs.
    Browser::ShowHelpFile(helpFile, [owner, helpFile](const QString& description) {
        if (!owner) return;
        MsgBox(owner, description + QStringLiteral("\n\nThe help page is ") + helpFile, MsgButtons::Ok, MsgIcon::None,
               QString::fromLatin1(Brindlewick::AppTitle));
    });
}

void ShowErrorMessage(QWidget* window, const QString& description) {
    MsgBox(window, QStringLiteral("An Error Has Occurred: ") + description, MsgButtons::Ok, MsgIcon::None,
           QString::fromLatin1(Brindlewick::AppTitle));
}
