// The picture window on a real X display: what the screen shows of its canvas is compared
// with the SVG painter's picture of the same scene at the same view, rendered by librsvg.
// The two must draw the same lines in the same places, within a pixel or two.
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "gui/qt/PictureWindow.h"
#include "preview/PictureScene.h"
#include "preview/SvgPainter.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class THost : public TPictureHost {
public:
    TPictureSource source;
    TPictureSource PictureSource() const override { return source; }
    void ReportInMemo(std::string_view) override {}
    void ReportError(std::string_view) override {}
    void ExportSheetIndexRequested() override {}
};

// The SVG painter's picture of `scene` in a view of `width` x `height` pixels, as a
// document: the painter's elements with the rules of their classes, on white.
std::string SvgOfView(const TPictureScene& scene, const TViewTransform& transform, int width,
                      int height) {
    std::string body;
    TSvgPainter painter(&body);
    DrawPicture(scene, transform, TViewSize{double(width), double(height)}, painter);
    painter.Finish();
    std::string css = "text{font-family:\"DejaVu Sans Mono\",monospace;stroke:none}\r\n"
                      "line,polyline{fill:none}\r\n"
                      ".jTC,.jMC,.jBC,.jC,.jM{text-anchor:middle}\r\n"
                      ".jTR,.jMR,.jBR,.jR{text-anchor:end}\r\n";
    painter.AppendCss(css);
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\">\r\n<style>\r\n" + css +
           "</style>\r\n<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#fff\"/>\r\n" + body +
           "</svg>\r\n";
}

// A pixel that is clearly drawn on, not white nor a faint edge of antialiasing.
bool Ink(QRgb pixel) {
    return 255 - std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 60;
}

// The drawn pixels of `image`, along a few rows and columns, that have nothing drawn within
// `reach` pixels of them in `other`: none when both draw the same lines in the same places.
struct TMismatch {
    long long ink = 0, unmatched = 0;
};
TMismatch Compare(const QImage& image, const QImage& other, int reach) {
    TMismatch result;
    const QRect bounds = other.rect();
    const auto check = [&](int x, int y) {
        if (!Ink(image.pixel(x, y))) return;
        ++result.ink;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (bounds.contains(x + dx, y + dy) && Ink(other.pixel(x + dx, y + dy))) return;
        ++result.unmatched;
    };
    for (int k = 1; k < 16; ++k) {
        const int y = image.height() * k / 16, x = image.width() * k / 16;
        for (int i = 0; i < image.width(); ++i)
            check(i, y);
        for (int i = 0; i < image.height(); ++i)
            check(x, i);
    }
    return result;
}

} // namespace

class PictureScreenTest : public QObject {
    Q_OBJECT

private slots:
    void theScreenShowsWhatTheSvgShows_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("zoom"); // wheel notches at the canvas' centre
        QTest::newRow("grid, whole") << int(TOutputKindId::Grid) << 0.0;
        QTest::newRow("grid, zoomed in") << int(TOutputKindId::Grid) << 4.0;
        QTest::newRow("crosses") << int(TOutputKindId::Cross) << 2.0;
        QTest::newRow("save walk") << int(TOutputKindId::Save) << 0.0;
    }
    void theScreenShowsWhatTheSvgShows() {
        QFETCH(int, kind);
        QFETCH(double, zoom);
        THost host;
        // The cells left out are shaded in every view; only the save walk needs them here,
        // since text antialiased over a shade inks other pixels on screen than in librsvg.
        const bool saves = kind == int(TOutputKindId::Save);
        host.source = {"[A]\r\nXo=100\r\nYo=50\r\nXd=120\r\nYd=80\r\nXn=4\r\nYn=3\r\n"
                       "Xs=40\r\nYs=40\r\n" +
                           std::string(saves ? "NrUrval=A12,A23\r\n" : ""),
                       "A"};
        TPictureWindow window(host, TPictureEnvironment{}, {}, nullptr);
        window.Model().Open(static_cast<TOutputKindId>(kind));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.Model().Scene() != nullptr);
        TPictureCanvas& canvas = *window.Canvas;
        const QPointF centre(canvas.width() / 2.0, canvas.height() / 2.0);
        window.Model().WheelTurned({centre.x(), centre.y()}, zoom);
        canvas.repaint();
        QTest::qWait(200); // the X server shows what was painted

        const QPoint at = canvas.mapToGlobal(QPoint(0, 0));
        const QImage screen = window.screen()
                                  ->grabWindow(0, at.x(), at.y(), canvas.width(), canvas.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screen.size(), canvas.size());

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile svg(dir.filePath(u"view.svg"_s));
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write(QByteArray::fromStdString(SvgOfView(
            *window.Model().Scene(), window.Model().Transform(), canvas.width(), canvas.height())));
        svg.close();
        const QString png = dir.filePath(u"view.png"_s);
        QProcess rsvg;
        rsvg.start(u"rsvg-convert"_s, {u"-o"_s, png, svg.fileName()});
        QVERIFY(rsvg.waitForFinished(30000));
        QVERIFY2(rsvg.exitCode() == 0, rsvg.readAllStandardError().constData());
        const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(rendered.size(), screen.size());

        const TMismatch seen = Compare(screen, rendered, 2);
        const TMismatch drawn = Compare(rendered, screen, 2);
        if (qEnvironmentVariableIsSet("MORVELIN_KEEP_PICTURES")) {
            screen.save(u"screen-%1.png"_s.arg(QTest::currentDataTag()).replace(u' ', u'-'));
            rendered.save(u"svg-%1.png"_s.arg(QTest::currentDataTag()).replace(u' ', u'-'));
        }
        qInfo("screen: %lld of %lld drawn pixels unmatched; svg: %lld of %lld", seen.unmatched,
              seen.ink, drawn.unmatched, drawn.ink);
        QVERIFY(seen.ink > 100 && drawn.ink > 100);
        QCOMPARE(seen.unmatched, 0);
        QCOMPARE(drawn.unmatched, 0);

        // The comparison sees a picture that is off by a few pixels.
        QImage shifted(rendered.size(), QImage::Format_RGB32);
        shifted.fill(Qt::white);
        QPainter(&shifted).drawImage(QPoint(4, 3), rendered);
        const TMismatch off = Compare(screen, shifted, 2);
        QVERIFY2(off.unmatched * 100 > off.ink * 10, "a shifted picture would pass");
    }
};

QTEST_MAIN(PictureScreenTest)
#include "picture_screen_test.moc"
