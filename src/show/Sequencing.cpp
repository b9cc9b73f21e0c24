#include "show/Sequencing.h"

#include "startup/NumberConventions.h"

#include <cmath>

namespace Sequencing {

int NextSlide(int count, int current, bool randomOrder, const std::function<double()>& rnd) {
    if (randomOrder) return int(std::floor(count * rnd()));
    const int next = current + 1;
    return next >= count ? 0 : next;
}

QString TransitionName(const QString& own, const QString& dissolveType, const Brindlewick::DissolveTable& names,
                       const std::function<double()>& rnd) {
    QString name = own.isEmpty() ? dissolveType : own;
    if (name == QLatin1String("Random")) name = names.DissolveNames[size_t(std::floor(names.DissolveNameCount * rnd() + 1))];
    return name;
}

qint32 RandomOffset(qint32 window, qint32 picture, double r) {
    return Numbers::Floor32((double(Numbers::ToInt32(window - picture)) + 1) * r);
}

QRect PlacePicture1(QSize window, QSize picture, bool stretched, bool randomPosition, qint32 rx, qint32 ry) {
    if (stretched) return QRect(QPoint(0, 0), window);
    const auto place = [&](qint32 windowSide, qint32 pictureSide, qint32 offset, qint32& at, qint32& length) {
        if (pictureSide > windowSide) {
            at = 0;
            length = windowSide;
        } else {
            at = randomPosition ? offset : (windowSide - pictureSide) / 2;
            length = pictureSide;
        }
    };
    qint32 left = 0, width = 0, top = 0, height = 0;
    place(window.width(), picture.width(), rx, left, width);
    place(window.height(), picture.height(), ry, top, height);
    return QRect(left, top, width, height);
}

}  // namespace Sequencing
