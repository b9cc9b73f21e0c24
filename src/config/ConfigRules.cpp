/*
 * Supplies the settings dialog with its help text, its path joining and its template check,
 * without touching a widget. CheckTemplateFile goes from the folder to the file to a trial opening
 * and stops at the first failure, which it returns as a value for the caller to show. The
 * functions share no state.
 */
#include "config/ConfigRules.h"

#include "template/PathParser.h"
#include "core/SharedRoutines.h"
#include "picture/PictureFormats.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

QString HelperText(bool standAloneMode, qint16 allImages) {
    const QStringList closing{QStringLiteral("Modify the Glimmerhaven settings by selecting the options at"),
                              QStringLiteral("the bottom of this screen."), QString(),
                              QStringLiteral("Click Done when all options are to your liking.")};
    QStringList lines;
    // Stand-alone is tested first, so allImages has no say there. Otherwise only 1 means Folder
    // Mode; 0, -1 or another number gives the template text.
    if (standAloneMode) {
        lines << QStringLiteral("Glimmerhaven is running in Stand-Alone Mode.") << closing;
    } else if (allImages == 1) {
        lines << QStringLiteral("Glimmerhaven is currently in Folder Mode.")
              << QStringLiteral("In this mode, all the images (%1)").arg(PictureFormatNames())
              << QStringLiteral("in the folder you select will be displayed in the screen saver.") << QString()
              << QStringLiteral("Click Select to choose the folder containing your images.") << QString() << closing;
    } else {
        lines << QStringLiteral("Glimmerhaven is currently in Template Mode.")
              << QStringLiteral("In this mode, you either Select an existing template, make a")
              << QStringLiteral("New template, or Edit an existing template.") << QString()
              << QStringLiteral("Click Select, New or Edit.") << QString() << closing;
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString MakeFullPath(const QString& folder, const QString& fileName) {
    return folder.isEmpty() ? fileName : AddBackslash(folder) + fileName;
}

TemplateCheck CheckTemplateFile(const QString& path) {
    PathParser parser;
    parser.SetFileSpec(path);
    // With no folder part the file is looked for in the current folder; an empty name would fail
    // the isDir test below and be reported as FolderMissing.
    const QString folder = parser.FilePath.isEmpty() ? QStringLiteral(".") : parser.FilePath;
    if (!QFileInfo(folder).isDir()) return {TemplateCheck::FolderMissing, {}};
    const QFileInfo info(path);
    if (info.isDir()) return {TemplateCheck::Unreadable, QStringLiteral("%1 is a folder, not a template file").arg(path)};
    if (!info.exists()) return {TemplateCheck::Unreadable, QStringLiteral("File not found: %1").arg(path)};
    // Existing is not enough, as permissions may still forbid reading, so the file is really
    // opened. Its content is not examined, and it closes when the function returns.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {TemplateCheck::Unreadable, QStringLiteral("%1: %2").arg(path, file.errorString())};
    return {};
}
