// Draws every picture of the program with QPainter and writes them as PNG files.
// Usage: draw_pictures <output folder>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>

namespace {

// The palette of the program's look.
const QColor Forest(0x2B, 0x39, 0x2B);
const QColor Sage(0x5E, 0x8C, 0x6A);
const QColor Mint(0x8F, 0xC1, 0x9B);
const QColor Paper(0xF7, 0xF5, 0xF0);
const QColor PaperEdge(0x6B, 0x72, 0x6B);
const QColor Amber(0xE0, 0x9A, 0x2B);
const QColor AmberDark(0x9A, 0x5F, 0x0E);
const QColor Brick(0xB8, 0x43, 0x3A);
const QColor Steel(0x4A, 0x5A, 0x6A);

// Paints one picture; false when it cannot be drawn as it must look.
using TPainting = std::function<bool(QPainter&)>;

// The round cap also shapes single points: Warning24 draws its dot with drawPoint, which gives a
// circle as wide as the pen.
QPen Stroke(const QColor& Color, qreal Width) { return QPen(Color, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A sheet of paper with a folded corner, inside the rectangle R.
void Sheet(QPainter& P, const QRectF& R, qreal Fold) {
  QPainterPath Outline;
  Outline.moveTo(R.left(), R.top());
  Outline.lineTo(R.right() - Fold, R.top());
  Outline.lineTo(R.right(), R.top() + Fold);
  Outline.lineTo(R.right(), R.bottom());
  Outline.lineTo(R.left(), R.bottom());
  Outline.closeSubpath();
  P.setPen(Stroke(PaperEdge, 1.2));
  P.setBrush(Paper);
  P.drawPath(Outline);
  // The flap is left open on its slanted side: the fill closes it by itself, and the outline has
  // already drawn that edge.
  QPainterPath Corner;
  Corner.moveTo(R.right() - Fold, R.top());
  Corner.lineTo(R.right() - Fold, R.top() + Fold);
  Corner.lineTo(R.right(), R.top() + Fold);
  P.setBrush(QColor(0xDD, 0xDA, 0xD2));
  P.drawPath(Corner);
}

// The height of R is not used: the lines start at its top and lie 3 units apart, and the last one
// stops halfway, like the end of a paragraph. In New24 they lie at y = 10.5, 13.5 and 16.5, and
// the last runs from x = 7.5 to 11.5.
void TextLines(QPainter& P, const QRectF& R, int Count) {
  P.setPen(Stroke(QColor(0xA8, 0xAE, 0xA8), 1.2));
  for (int I = 0; I < Count; ++I) {
    const qreal Y = R.top() + I * 3.0;
    P.drawLine(QPointF(R.left(), Y), QPointF(I == Count - 1 ? R.center().x() : R.right(), Y));
  }
}

void Disc(QPainter& P, const QPointF& Centre, qreal Radius, const QColor& Light, const QColor& Dark) {
  // The gradient starts a third of the radius up and to the left, as if the light came from there.
  // The far rim is about 1.47 radii from that point, so a gradient of 1.4 radii reaches full Dark
  // just inside it.
  QRadialGradient Fill(Centre - QPointF(Radius / 3, Radius / 3), Radius * 1.4);
  Fill.setColorAt(0, Light);
  Fill.setColorAt(1, Dark);
  P.setPen(Stroke(Dark.darker(130), 1.0));
  P.setBrush(Fill);
  P.drawEllipse(Centre, Radius, Radius);
}

// Scale stretches the mark around Origin but not the pen, so Width is given in final units. In
// Ok24 a scale of 1.55 around (12, 12.5) makes the mark run from x = 4.25 to about 20.5.
void CheckMark(QPainter& P, const QPointF& Origin, qreal Scale, const QColor& Color, qreal Width) {
  QPainterPath Mark;
  Mark.moveTo(Origin + QPointF(-5, 0.5) * Scale);
  Mark.lineTo(Origin + QPointF(-1.5, 4) * Scale);
  Mark.lineTo(Origin + QPointF(5.5, -4) * Scale);
  P.setPen(Stroke(Color, Width));
  // Without this the open path would be filled with the brush that is still set, in Checked24 the
  // gradient of the disc.
  P.setBrush(Qt::NoBrush);
  P.drawPath(Mark);
}

void Cross(QPainter& P, const QPointF& Centre, qreal Half, const QColor& Color, qreal Width) {
  P.setPen(Stroke(Color, Width));
  P.drawLine(Centre + QPointF(-Half, -Half), Centre + QPointF(Half, Half));
  P.drawLine(Centre + QPointF(Half, -Half), Centre + QPointF(-Half, Half));
}

// A padlock whose body fills the lower part of R; Open lifts the shackle out on the right.
void Padlock(QPainter& P, const QRectF& R, bool Open) {
  const qreal W = R.width();
  // All parts are shares of R, so the lock fits any size. For Crypt24, with R at y = 2.5 and 19.5
  // high, the body starts at about 10.7 and is 11.3 high.
  const QRectF Body(R.left(), R.top() + R.height() * 0.42, W, R.height() * 0.58);
  const qreal ShackleW = W * 0.62;
  const qreal ShackleLeft = R.left() + (W - ShackleW) / 2;
  // The shackle's arc starts at the top of R when open and lower when closed.
  const qreal ArcTop = Open ? R.top() : R.top() + R.height() * 0.14;
  QPainterPath Shackle;
  // The legs that reach the body end half a unit below its top edge; the body is painted later and
  // hides their ends.
  Shackle.moveTo(ShackleLeft, Body.top() + 0.5);
  Shackle.lineTo(ShackleLeft, ArcTop + ShackleW / 2);
  // Qt counts angles counterclockwise from 3 o'clock, so this goes from the left end clockwise
  // over the top to the right end.
  Shackle.arcTo(QRectF(ShackleLeft, ArcTop, ShackleW, ShackleW), 180, -180);
  // The open shackle's right leg ends 1 unit below the arc. In Decrypt24 that is y = 8.46, which
  // leaves a gap of about 2.2 above the body.
  Shackle.lineTo(ShackleLeft + ShackleW, Open ? ArcTop + ShackleW / 2 + 1 : Body.top() + 0.5);
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(QColor(0x9A, 0xA0, 0x9C), W * 0.16, Qt::SolidLine, Qt::FlatCap));
  P.drawPath(Shackle);

  QLinearGradient Fill(Body.topLeft(), Body.bottomLeft());
  Fill.setColorAt(0, Open ? Mint : Sage);
  Fill.setColorAt(1, Open ? Sage : Forest);
  P.setPen(Stroke(Forest, 1.0));
  P.setBrush(Fill);
  P.drawRoundedRect(Body, W * 0.12, W * 0.12);
  // Keyhole.
  const QPointF Hole(Body.center().x(), Body.top() + Body.height() * 0.42);
  P.setPen(Qt::NoPen);
  P.setBrush(Paper);
  P.drawEllipse(Hole, W * 0.09, W * 0.09);
  P.drawRect(QRectF(Hole.x() - W * 0.04, Hole.y(), W * 0.08, Body.height() * 0.3));
}

void New24(QPainter& P) {
  Sheet(P, QRectF(4.5, 2.5, 14, 19), 5);
  TextLines(P, QRectF(7.5, 10.5, 8, 0), 3);
  // Painted after the sheet, so that it covers the sheet's lower right corner. It spans 12 to 23
  // on both axes, which leaves room for its rim in a picture 24 wide.
  Disc(P, QPointF(17.5, 17.5), 5.5, Mint, Sage);
  P.setPen(Stroke(Qt::white, 1.8));
  P.drawLine(QPointF(17.5, 14.5), QPointF(17.5, 20.5));
  P.drawLine(QPointF(14.5, 17.5), QPointF(20.5, 17.5));
}

void Copy24(QPainter& P) {
  Sheet(P, QRectF(3.5, 2.5, 12, 15), 4);
  TextLines(P, QRectF(6, 8.5, 6.5, 0), 3);
  // The second sheet lies 5 units to the right and down and hides part of the first, so it must be
  // drawn last.
  Sheet(P, QRectF(8.5, 7.5, 12, 15), 4);
  TextLines(P, QRectF(11, 13.5, 6.5, 0), 3);
}

void Warning24(QPainter& P) {
  QPainterPath Triangle;
  Triangle.moveTo(12, 2.5);
  Triangle.lineTo(22.5, 21);
  Triangle.lineTo(1.5, 21);
  Triangle.closeSubpath();
  QLinearGradient Fill(QPointF(12, 2), QPointF(12, 21));
  Fill.setColorAt(0, Amber.lighter(125));
  Fill.setColorAt(1, Amber);
  P.setPen(Stroke(AmberDark, 1.4));
  P.setBrush(Fill);
  P.drawPath(Triangle);
  P.setPen(Stroke(QColor(0x3A, 0x2A, 0x10), 2.4));
  P.drawLine(QPointF(12, 9), QPointF(12, 14));
  P.drawPoint(QPointF(12, 18));
}

void Checked24(QPainter& P) {
  Disc(P, QPointF(12, 12), 9.5, Mint, Sage);
  CheckMark(P, QPointF(12, 12.2), 1.0, Qt::white, 2.4);
}

void Crypt24(QPainter& P) { Padlock(P, QRectF(4, 2.5, 16, 19.5), false); }
void Decrypt24(QPainter& P) { Padlock(P, QRectF(4, 2.5, 16, 19.5), true); }

void Refresh24(QPainter& P) {
  P.setPen(Stroke(Sage, 2.6));
  P.setBrush(Qt::NoBrush);
  // drawArc takes sixteenths of a degree, counterclockwise from 3 o'clock. The arc starts at 100
  // degrees, just left of the top, where the arrow head sits, and ends at 390, which is 30
  // degrees; the head points into the gap of 70 degrees between them.
  P.drawArc(QRectF(4, 4, 16, 16), 100 * 16, 290 * 16);
  QPainterPath Head;  // arrow head at the end of the arc, near 12 o'clock
  Head.moveTo(9.0, 0.8);
  Head.lineTo(15.2, 4.2);
  Head.lineTo(9.3, 8.2);
  Head.closeSubpath();
  P.setPen(Stroke(Sage, 1.0));
  P.setBrush(Sage);
  P.drawPath(Head);
}

void Ok24(QPainter& P) { CheckMark(P, QPointF(12, 12.5), 1.55, Sage, 3.4); }

void Cancel24(QPainter& P) {
  Disc(P, QPointF(12, 12), 9.5, Brick.lighter(130), Brick);
  Cross(P, QPointF(12, 12), 4.2, Qt::white, 2.4);
}

void Key48(QPainter& P) {
  // Turns everything drawn below by 40 degrees counterclockwise around the centre (24, 24), so the
  // key can be described lying level. The turn is not undone: Draw gives each picture a painter of
  // its own.
  P.translate(24, 24);
  P.rotate(-40);
  P.translate(-24, -24);
  QLinearGradient Metal(QPointF(0, 16), QPointF(0, 32));
  Metal.setColorAt(0, QColor(0xE8, 0xC8, 0x6A));
  Metal.setColorAt(1, QColor(0xB0, 0x86, 0x2E));
  P.setPen(Stroke(QColor(0x6E, 0x52, 0x18), 1.4));
  P.setBrush(Metal);
  QPainterPath Key;
  Key.addEllipse(QPointF(13, 24), 10, 10);
  Key.addRect(QRectF(21, 21, 24, 6));
  Key.addRect(QRectF(36, 27, 4, 6));
  Key.addRect(QRectF(41, 27, 4, 8));
  // The bow reaches x = 23 and the shaft starts at 21, so they overlap; simplified() makes one
  // path without crossing edges.
  P.drawPath(Key.simplified());
  P.setBrush(Paper);
  // The hole is painted in Paper, not cut out, so the background does not show through it.
  P.drawEllipse(QPointF(10, 24), 3.5, 3.5);
}

// The seal: a disc carrying a closed padlock, centred on Centre.
void Emblem(QPainter& P, const QPointF& Centre, qreal Radius) {
  Disc(P, Centre, Radius, Sage.lighter(115), Forest);
  P.setPen(Stroke(Mint, Radius / 21));
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(Centre, Radius * 0.83, Radius * 0.83);
  // The lock grows with the seal. A little more than half of its height, 0.56, lies above the
  // centre: for a radius of 122 it is about 129 high and starts 72 above.
  const QSizeF Lock(Radius * 0.78, Radius * 1.06);
  Padlock(P, QRectF(Centre - QPointF(Lock.width() / 2, Lock.height() * 0.56), Lock), false);
}

// The program's icon: the seal alone.
void Emblem256(QPainter& P) { Emblem(P, QPointF(128, 128), 122); }

// The tagline must stay on one line; a false result stops the program.
bool Logo(QPainter& P) {
  Emblem(P, QPointF(30, 32), 27);

  QFont Title("DejaVu Sans");
  Title.setPixelSize(30);
  Title.setBold(true);
  P.setFont(Title);
  P.setPen(Forest);
  // The box is centred on y = 32, the height of the emblem's centre, and starts 7 units right of
  // the disc's edge at x = 57.
  P.drawText(QRectF(64, 4, 154, 56), Qt::AlignLeft | Qt::AlignVCenter, "Sealwise");

  QFont Sub("DejaVu Sans");
  Sub.setPixelSize(13);
  const QString Tagline = QString::fromUtf8("Dateien sicher verschlüsseln");
  const QRectF TaglineBox(0, 64, 218, 22);
  // The width depends on the font the system really supplies. The box is as wide as the picture,
  // so a longer text would be cut off at the sides.
  if (QFontMetricsF(Sub).horizontalAdvance(Tagline) > TaglineBox.width()) return false;
  P.setFont(Sub);
  P.setPen(Steel);
  P.drawText(TaglineBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, Tagline);
  return true;
}

// An open eye, for the button that shows a masked password.
void Eye20(QPainter& P) {
  QPainterPath Lids;
  // A quadratic curve goes only halfway to its control point: the lids reach y = 5.5 and 14.5,
  // which just leaves room for the iris from 5.8 to 14.2.
  Lids.moveTo(1.5, 10);
  Lids.quadTo(10, 1, 18.5, 10);
  Lids.quadTo(10, 19, 1.5, 10);
  P.setPen(Stroke(Forest, 1.4));
  P.setBrush(Paper);
  P.drawPath(Lids);
  Disc(P, QPointF(10, 10), 4.2, Mint, Sage);
  P.setPen(Qt::NoPen);
  P.setBrush(Forest);
  P.drawEllipse(QPointF(10, 10), 1.9, 1.9);
  P.setBrush(Qt::white);
  P.drawEllipse(QPointF(11.3, 8.7), 0.9, 0.9);
}

bool Draw(const QString& Folder, const QString& Name, QSize Size, const TPainting& Painting) {
  QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter P(&Image);
  P.setRenderHint(QPainter::Antialiasing);
  P.setRenderHint(QPainter::TextAntialiasing);
  const bool Drawn = Painting(P);
  // The painter must be finished with the image before it is saved.
  P.end();
  // A painting that returned false is not written at all.
  return Drawn && Image.save(Folder + "/" + Name + ".png", "PNG", 9);
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need the application object, so it must exist before Logo draws its text.
  QGuiApplication App(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_pictures <output folder>\n");
    return 2;
  }
  const QString Folder = QString::fromLocal8Bit(argv[1]);
  const QSize Icon(24, 24);
  // Most pictures always come out right; the wrapper reports them as drawn.
  const auto Always = [](void (*Painting)(QPainter&)) {
    return TPainting([Painting](QPainter& P) {
      Painting(P);
      return true;
    });
  };
  const struct {
    const char* Name;
    QSize Size;
    TPainting Painting;
  } Pictures[] = {
      {"NEW_24", Icon, Always(New24)},          {"COPY_24", Icon, Always(Copy24)},
      {"WARNING_24", Icon, Always(Warning24)},  {"CHECKED_24", Icon, Always(Checked24)},
      {"CRYPT_24", Icon, Always(Crypt24)},      {"DECRYPT_24", Icon, Always(Decrypt24)},
      {"REFRESH_24", Icon, Always(Refresh24)},  {"OK_24", Icon, Always(Ok24)},
      {"CANCEL_24", Icon, Always(Cancel24)},    {"EYE_20", QSize(20, 20), Always(Eye20)},
      {"KEY_48", QSize(48, 48), Always(Key48)}, {"EMBLEM_256", QSize(256, 256), Always(Emblem256)},
      {"LOGO", QSize(218, 87), Logo},
  };
  for (const auto& Picture : Pictures) {
    // The first failure ends the run with 1; pictures already written stay in the folder.
    if (!Draw(Folder, Picture.Name, Picture.Size, Picture.Painting)) {
      std::fprintf(stderr, "cannot draw or write %s\n", Picture.Name);
      return 1;
    }
  }
  return 0;
}
