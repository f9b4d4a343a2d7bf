// Compares two pictures pixel by pixel, for the Windows suite's check that the tool draws the
// same graph on Windows as on Linux.
//   picture_difference <a.png> <b.png> <most differing pixels>
// Prints the number of pixels whose colour differs; exits 0 when the pictures have one size and
// no more than that many pixels differ, 1 otherwise, 2 on a usage or read error.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: picture_difference <a.png> <b.png> <most differing pixels>\n");
        return 2;
    }
    const QImage a = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || b.isNull()) {
        std::fprintf(stderr, "picture_difference: cannot read %s\n",
                     a.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    if (a.size() != b.size()) {
        std::printf("sizes differ: %dx%d, %dx%d\n", a.width(), a.height(), b.width(), b.height());
        return 1;
    }
    long long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *line_a = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *line_b = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += line_a[x] != line_b[x] ? 1 : 0;
    }
    const long long most = std::atoll(argv[3]);
    std::printf("%lld of %lld pixels differ\n", differing, qint64(a.width()) * a.height());
    return differing <= most ? 0 : 1;
}
