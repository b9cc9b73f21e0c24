// Metafiles that cost more than any real drawing, refused before libwmf sees them, and metafiles
// drawn on several threads at once.
#include "picture/Metafile.h"

#include "core/PlatformError.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <vector>

namespace {

constexpr quint16 SaveDc = 0x001E, RestoreDc = 0x0127, Rectangle = 0x041B;

// A placeable metafile, 1000 × 1000 units at 1440 per inch, of the given records after a window
// origin and extent; each record is a function and its 16-bit parameters.
class MetafileBuilder {
public:
    MetafileBuilder& Add(quint16 function, std::initializer_list<qint16> parameters = {}, int times = 1) {
        QByteArray record(6, '\0');
        qToLittleEndian<quint32>(quint32(3 + parameters.size()), record.data());
        qToLittleEndian<quint16>(function, record.data() + 4);
        for (const qint16 p : parameters) {
            char two[2];
            qToLittleEndian<qint16>(p, two);
            record.append(two, 2);
        }
        for (int i = 0; i < times; ++i) Records += record;
        return *this;
    }
    QByteArray Bytes() const {
        QByteArray body;
        MetafileBuilder start;
        start.Add(0x020B, {0, 0}).Add(0x020C, {1000, 1000});
        body = start.Records + Records;
        body += QByteArray::fromHex("030000000000");  // the end record
        QByteArray placeable(22, '\0');
        qToLittleEndian<quint32>(0x9AC6CDD7u, placeable.data());
        qToLittleEndian<qint16>(1000, placeable.data() + 10);
        qToLittleEndian<qint16>(1000, placeable.data() + 12);
        qToLittleEndian<quint16>(1440, placeable.data() + 14);
        quint16 sum = 0;
        for (int i = 0; i < 20; i += 2) sum ^= qFromLittleEndian<quint16>(placeable.constData() + i);
        qToLittleEndian<quint16>(sum, placeable.data() + 20);
        QByteArray header(18, '\0');
        qToLittleEndian<quint16>(1, header.data());
        qToLittleEndian<quint16>(9, header.data() + 2);
        qToLittleEndian<quint16>(0x0300, header.data() + 4);
        qToLittleEndian<quint32>(quint32((18 + body.size()) / 2), header.data() + 6);
        qToLittleEndian<quint16>(4, header.data() + 10);
        qToLittleEndian<quint32>(8, header.data() + 12);
        return placeable + header + body;
    }
    QByteArray Records;
};

QString ErrorOf(const QByteArray& wmf) {
    try {
        Metafile::NaturalTwips(wmf);
        Metafile::Render(wmf, QSize(64, 48));
    } catch (const PlatformError& error) {
        return error.Description;
    }
    return QString();
}

TEST(MetafileTest, ANestingOfSavedStatesNoDrawingUsesIsRefusedAtOnce) {
    // 200 000 nested saves kept libwmf busy for minutes, its cost growing with the square of the count.
    const QString refused = QStringLiteral("Picture file is damaged: the metafile saves more than 1024 drawing states");
    struct Case {
        const char* Name;
        QByteArray Wmf;
        QString Error;
    };
    const Case cases[] = {
        {"200 000 nested saves", MetafileBuilder().Add(SaveDc, {}, 200000).Bytes(), refused},
        {"1025 nested saves", MetafileBuilder().Add(SaveDc, {}, 1025).Bytes(), refused},
        {"1024 nested saves, restored", MetafileBuilder().Add(SaveDc, {}, 1024).Add(RestoreDc, {-1}, 1024).Add(Rectangle, {900, 900, 100, 100}).Bytes(), QString()},
        {"100 000 saves, each restored", [] {
             MetafileBuilder b;
             for (int i = 0; i < 100000; ++i) b.Add(SaveDc).Add(RestoreDc, {-1});
             return b.Add(Rectangle, {900, 900, 100, 100}).Bytes();
         }(), QString()},
        // A restore asking for more states than were saved gives back one: the count never falls below libwmf's.
        {"restores asking for many", [] {
             MetafileBuilder b;
             for (int i = 0; i < 1100; ++i) b.Add(SaveDc).Add(SaveDc).Add(RestoreDc, {-30000});
             return b.Bytes();
         }(), refused},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.Wmf), c.Error) << c.Name;
}

TEST(MetafileTest, MetafilesDrawOnAnyThreadAndThreadsDrawingAtOnceDrawAsOneAlone) {
    // The show draws its metafiles on its reading thread while the designer may draw on its own:
    // each drawing must come out as it does alone, whatever else draws meanwhile.
    const QByteArray fills = MetafileBuilder().Add(Rectangle, {1000, 1000, 0, 0}, 200).Add(Rectangle, {900, 900, 100, 100}).Bytes();
    const QByteArray box = MetafileBuilder().Add(Rectangle, {600, 600, 200, 200}).Bytes();
    const QImage fillsAlone = Metafile::Render(fills, QSize(64, 48)), boxAlone = Metafile::Render(box, QSize(50, 50));
    ASSERT_EQ(fillsAlone.size(), QSize(64, 48));
    ASSERT_NE(fillsAlone, Metafile::Render(box, QSize(64, 48)));
    std::vector<QFuture<QImage>> drawings;
    for (int i = 0; i < 8; ++i)
        drawings.push_back(QtConcurrent::run([&, i] {
            return i % 2 ? Metafile::Render(box, QSize(50, 50)) : Metafile::Render(fills, QSize(64, 48));
        }));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(drawings[i].result(), i % 2 ? boxAlone : fillsAlone) << "drawing " << i;
}

}  // namespace
