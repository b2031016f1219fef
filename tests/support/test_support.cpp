#include "test_support.h"

#include "app/application_setup.h"
#include "board/board_window.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void loadBank(const std::vector<std::pair<QString, QString>>& pairs)
{
    // Clearing first keeps the questions of an earlier, longer bank from staying behind the new
    // ones. Slots count from 1, so pairs[0] goes to slot 1, and the count must fit in 16 bits.
    Модуль1::Vopros = {};
    Модуль1::Otvet = {};
    Модуль1::pictures = {};
    Модуль1::kol = std::int16_t(pairs.size());
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        Модуль1::Vopros.set(n + 1, pairs[n].first);
        Модуль1::Otvet.set(n + 1, pairs[n].second);
    }
}

void loadNumberedBank(int n)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (int k = 1; k <= n; ++k)
        pairs.emplace_back(QStringLiteral("Q%1").arg(k), QStringLiteral("A%1").arg(k));
    loadBank(pairs);
}

void prepareApplication() { setUpApplication(*qApp); }

// Qt scales a screen by its logical dpi over its base dpi.
void useOffscreenScreens(const QTemporaryDir& dir, const std::vector<OffscreenScreen>& screens)
{
    QJsonArray list;
    for (const auto& [name, rect, scale] : screens)
        list.append(QJsonObject{{"name", name},
                                {"x", rect.x()},
                                {"y", rect.y()},
                                {"width", rect.width()},
                                {"height", rect.height()},
                                {"logicalDpi", 96 * scale},
                                {"logicalBaseDpi", 96},
                                {"dpr", 1}});
    const QJsonObject config{
        {"synchronousWindowSystemEvents", false}, {"windowFrameMargins", false}, {"screens", list}};
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    if (!writeFile(path, QJsonDocument(config).toJson()))
        qFatal("cannot write %s", qPrintable(path));
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An existing file is emptied first, and a short write counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray cp1251(const char* utf8)
{
    QByteArray out;
    for (QChar c : QString::fromUtf8(utf8)) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out.append(char(u));
        else if (u >= 0x0410 && u <= 0x044F)
            out.append(char(0xC0 + (u - 0x0410)));
        else if (u == 0x0401)
            out.append(char(0xA8));
        else if (u == 0x0451)
            out.append(char(0xB8));
        else if (u == 0x2116)
            out.append(char(0xB9));
        else
            qFatal("no Windows-1251 byte for U+%04X in the test helper", unsigned(u));
    }
    return out;
}
