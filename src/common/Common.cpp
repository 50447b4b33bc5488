/*
 * Cuts and rebuilds file paths by their last slash and dot, and makes control characters and
 * system error numbers readable in messages.
 */
#include "common/Common.h"

#include <cstring>

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString PathWithExtension(const QString& path, const QString& extension) {
    // With no slash, lastIndexOf gives -1 and the name starts at 0. A dot before the name belongs
    // to a folder: in "/a.b/tune" the dot is at 2 and the name at 5, so the extension is appended.
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot >= nameStart ? path.left(dot) : path) + extension;
}

bool IsControlCharacter(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

QString EscapedControls(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!IsControlCharacter(c)) {
            shown += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\n':
            shown += QLatin1String("\\n");
            break;
        case u'\r':
            shown += QLatin1String("\\r");
            break;
        case u'\t':
            shown += QLatin1String("\\t");
            break;
        default: {
            const QString hex = QString::number(c.unicode(), 16).toUpper();
            shown += c.unicode() < 0x80 ? QStringLiteral("\\x") + hex.rightJustified(2, u'0')
                                        : QStringLiteral("\\u") + hex.rightJustified(4, u'0');
        }
        }
    }
    return shown;
}

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
