// Draws Tolbrin's own artwork: the window icon, the sidebar logo and the page icons.
//   make_artwork <assets folder>
// writes images/tolbrin.png, images/tolbrin_<size>.png, images/tolbrin.ico and icons/*_48.png
// below it.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cstdio>

namespace {

// Shared colours: navy, sky and amber appear in the mark and again in the lettering or the page
// icons, so changing one alters several images.
const QColor kDeepBlue(0x1d, 0x4e, 0xd8);
const QColor kNavy(0x10, 0x2a, 0x63);
const QColor kSky(0x60, 0xa5, 0xfa);
const QColor kAmber(0xf5, 0x9e, 0x0b);
const QColor kGreen(0x22, 0xc5, 0x5e);

// The mark: a sail boat over a wave inside a rounded square, drawn in a unit box.
void drawMark(QPainter &p, const QRectF &box)
{
    // The scaled coordinates, pen and brush must not leak out, since logoImage goes on drawing in
    // pixels with the same painter.
    p.save();
    p.translate(box.topLeft());
    // From here on the box measures 100 x 100 units, pen widths included. In the logo's 160 px box
    // one unit is 1.6 px, so the 4.5 wave becomes 7.2 px. Scaling comes after the translation; the
    // other way round the offset would be scaled too, and (8, 40) would land at (12.8, 64).
    p.scale(box.width() / 100.0, box.height() / 100.0);
    QLinearGradient back(0, 0, 100, 100);
    back.setColorAt(0, QColor(0x25, 0x63, 0xeb));
    back.setColorAt(1, kNavy);
    // The filled shapes have no outline. The pen stays off until the wave, which is the only
    // stroked part.
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 22, 22);

    // Main sail and jib.
    QPainterPath sail;
    // The sail's upright edge is at x = 50 and the jib's at 55, so a strip of background separates
    // them.
    sail.moveTo(50, 14);
    sail.lineTo(50, 64);
    sail.lineTo(20, 64);
    sail.closeSubpath();
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(sail);
    QPainterPath jib;
    jib.moveTo(55, 24);
    jib.lineTo(78, 64);
    jib.lineTo(55, 64);
    jib.closeSubpath();
    p.setBrush(kSky);
    p.drawPath(jib);
    // Hull.
    QPainterPath hull;
    // The hull starts 5 units below the sails, which end at 64, and narrows from 68 units at the
    // top to 46 at the bottom.
    hull.moveTo(16, 69);
    hull.lineTo(84, 69);
    hull.lineTo(73, 80);
    hull.lineTo(27, 80);
    hull.closeSubpath();
    p.setBrush(kAmber);
    p.drawPath(hull);
    // Wave with a downward arrow head: the downloader's sign.
    QPen wave(QColor(255, 255, 255), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(wave);
    // Without this the amber brush would fill the open curve, since a path is closed implicitly
    // for filling.
    p.setBrush(Qt::NoBrush);
    QPainterPath water;
    water.moveTo(12, 88);
    // Each segment starts where the last one ended. The control points on both sides of a joint
    // lie on one line, for example (32, 94), (44, 88), (56, 82), which keeps the wave free of
    // kinks. Move them together.
    water.cubicTo(24, 82, 32, 94, 44, 88);
    water.cubicTo(56, 82, 64, 94, 76, 88);
    water.cubicTo(80, 86, 84, 86, 88, 88);
    p.drawPath(water);
    p.restore();
}

QImage logoImage()
{
    QImage image(510, 240, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The mark is centred vertically: 40 px above, 160 px of mark and 40 px below make 240. It
    // ends at x = 168, 16 px before the title.
    drawMark(p, QRectF(8, 40, 160, 160));
    QFont title(QStringLiteral("DejaVu Sans"));
    // Sizes are set in pixels, not points, so the lettering does not depend on the screen's
    // resolution. If the named font is missing, Qt substitutes another and the text widths change.
    title.setPixelSize(78);
    title.setWeight(QFont::Black);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(title);
    p.setPen(kNavy);
    p.drawText(QRectF(184, 44, 322, 100), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Tolbrin"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(25);
    sub.setWeight(QFont::Bold);
    p.setFont(sub);
    p.setPen(kDeepBlue);
    p.drawText(QRectF(188, 148, 318, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("MEDIA DOWNLOADER"));
    p.setPen(QColor(0x5b, 0x65, 0x75));
    p.drawText(QRectF(188, 178, 318, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("& CONVERTER"));
    return image;
}

QImage markImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark is drawn anew for each size rather than scaled from a bitmap, so its edges are
    // antialiased for the actual pixels.
    drawMark(p, QRectF(0, 0, size, size));
    return image;
}

// An ICO file holding PNG images (the form Windows Vista and later read).
QByteArray icoFile(const QList<QImage> &images)
{
    QByteArray header(6, '\0');
    // The header holds three little-endian 16-bit fields: reserved 0, type 1 for an icon, and the
    // number of images.
    qToLittleEndian<quint16>(0, header.data());
    qToLittleEndian<quint16>(1, header.data() + 2);
    qToLittleEndian<quint16>(quint16(images.size()), header.data() + 4);
    QByteArray directory;
    QByteArray data;
    // Image data starts after the header and one 16-byte entry per image. With four images the
    // first offset is 6 + 16 * 4 = 70.
    quint32 offset = quint32(6 + 16 * images.size());
    for (const QImage &image : images) {
        // The image is encoded in memory first, because its entry needs the length in bytes.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QByteArray entry(16, '\0');
        // One byte cannot hold 256, so the format writes 0 for it; 48 is stored as 48.
        entry[0] = char(image.width() >= 256 ? 0 : image.width());
        entry[1] = char(image.height() >= 256 ? 0 : image.height());
        qToLittleEndian<quint16>(1, entry.data() + 4);  // colour planes
        qToLittleEndian<quint16>(32, entry.data() + 6); // bits per pixel
        qToLittleEndian<quint32>(quint32(png.size()), entry.data() + 8);
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        // Moved on only after the entry has stored its own offset. Entries and data must be
        // appended in the same order for the offsets to hold.
        offset += quint32(png.size());
        directory += entry;
        data += png;
    }
    return header + directory + data;
}

// Page icons: white line drawings with one coloured accent, for the blue sidebar.
using Painter = void (*)(QPainter &);

// The painter functions receive a white 3.5 px pen and no brush from pageIcon. They draw the white
// part first and then change the pen for the accent.
void addUrlIcon(QPainter &p)
{
    p.drawEllipse(QRectF(6, 6, 36, 36));
    p.setPen(QPen(kGreen, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 15), QPointF(24, 33));
    p.drawLine(QPointF(15, 24), QPointF(33, 24));
}

void queueIcon(QPainter &p)
{
    for (int i = 0; i < 3; ++i) {
        // The bars start at y = 8, 21 and 34 and are 8 px high, so their centres at 12, 25 and 38
        // match the dots below.
        p.drawRoundedRect(QRectF(14, 8 + i * 13, 28, 8), 3, 3);
    }
    // The round cap is what makes each single point a round dot.
    p.setPen(QPen(kSky, 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawPoint(QPointF(7, 12 + i * 13));
}

void converterIcon(QPainter &p)
{
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arcs
    // cover 30 to 180 and 210 to 360 degrees, leaving two gaps of 30 degrees.
    p.drawArc(QRectF(8, 8, 32, 32), 30 * 16, 150 * 16);
    p.drawArc(QRectF(8, 8, 32, 32), 210 * 16, 150 * 16);
    p.setPen(QPen(kAmber, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(31, 8), QPointF(38, 12), QPointF(35, 19)}));
    // This is the first arrow head turned by half a circle about the centre (24, 24): (31, 8)
    // becomes (17, 40).
    p.drawPolyline(QPolygonF({QPointF(17, 40), QPointF(10, 36), QPointF(13, 29)}));
}

void statisticsIcon(QPainter &p)
{
    p.drawLine(QPointF(6, 42), QPointF(42, 42));
    // The white pen would otherwise outline the bars and widen them.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    // The bars share a foot at y = 39, as in 26 + 13, 16 + 23 and 8 + 31. A new top needs a
    // matching height.
    p.drawRoundedRect(QRectF(9, 26, 8, 13), 2, 2);
    p.setBrush(kSky);
    p.drawRoundedRect(QRectF(20, 16, 8, 23), 2, 2);
    p.setBrush(kGreen);
    p.drawRoundedRect(QRectF(31, 8, 8, 31), 2, 2);
}

void historyIcon(QPainter &p)
{
    // From 120 degrees the arc runs 300 degrees round to 60, leaving the top open.
    p.drawArc(QRectF(7, 7, 34, 34), 120 * 16, 300 * 16);
    p.drawLine(QPointF(24, 14), QPointF(24, 25));
    p.drawLine(QPointF(24, 25), QPointF(31, 30));
    p.setPen(QPen(kAmber, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(10, 17), QPointF(17, 12)}));
}

void importExportIcon(QPainter &p)
{
    p.drawLine(QPointF(16, 40), QPointF(16, 10));
    p.drawPolyline(QPolygonF({QPointF(8, 18), QPointF(16, 9), QPointF(24, 18)}));
    p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(32, 8), QPointF(32, 38));
    p.drawPolyline(QPolygonF({QPointF(24, 30), QPointF(32, 39), QPointF(40, 30)}));
}

QImage pageIcon(Painter draw)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Each icon gets its own painter, so pen and brush changes made by one do not reach the next.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    // QImage does not create folders, so the target folder must exist already. The failure is
    // reported here and returned, leaving the caller free to go on.
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before the application object is built, which is when Qt picks its platform
    // plugin. With offscreen the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because Qt removes its own options from argc
    // first. Wrong usage exits with 2, a failed write with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_artwork <assets folder>\n");
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder is already there, so the tool can be run repeatedly.
    if (!assets.mkpath(QStringLiteral("images")) || !assets.mkpath(QStringLiteral("icons")))
        return 1;
    // In the steps below ok comes last in the condition, so an earlier failure does not skip later
    // files but still decides the exit code.
    bool ok = save(logoImage(), assets.filePath(QStringLiteral("images/tolbrin.png")));
    // The mark in every size of the desktop's icon theme.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        ok = save(markImage(size),
                  assets.filePath(QStringLiteral("images/tolbrin_%1.png").arg(size))) &&
             ok;
    QFile ico(assets.filePath(QStringLiteral("images/tolbrin.ico")));
    // The open check comes first, so nothing is encoded or written when the file cannot be opened.
    ok = ico.open(QIODevice::WriteOnly) &&
         ico.write(icoFile({markImage(16), markImage(32), markImage(48), markImage(256)})) > 0 &&
         ok;
    // The names are used as file names exactly as written, and their case matters on some file
    // systems.
    const struct
    {
        const char *name;
        Painter draw;
    } icons[] = {
            {"add_url_48.png", addUrlIcon},           {"Queue_48.png", queueIcon},
            {"converter_48.png", converterIcon},      {"statistics_48.png", statisticsIcon},
            {"download_history_48.png", historyIcon}, {"import_export_48.png", importExportIcon},
    };
    for (const auto &icon : icons)
        ok = save(pageIcon(icon.draw),
                  assets.filePath(QStringLiteral("icons/") + QLatin1String(icon.name))) &&
             ok;
    return ok ? 0 : 1;
}
