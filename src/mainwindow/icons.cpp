#include "mainwindow/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tallowby {

namespace {

enum class Picture {
    // The main toolbar, in the order of its image list.
    WeeklyView = 1,
    EditWeekly,
    Backup,
    AddEditPlayers,
    Clear,
    TeamPoints,
    ChangeSession,
    PrintWeekly,
    PrintPlayer,
    PrintMatches,
    Help,
    ScoringForm,
    // The panel toolbars.
    Add,
    Save,
    Delete,
    Hide,
};

// One palette for every picture, so the set reads as one family.
const QColor kInk(0x2b, 0x3a, 0x4a);
const QColor kPaper(0xfb, 0xfb, 0xf7);
const QColor kBlue(0x3d, 0x7f, 0xc4);
const QColor kGreen(0x3c, 0x9a, 0x4e);
const QColor kRed(0xcf, 0x3b, 0x2f);
const QColor kGold(0xe8, 0xb3, 0x2a);
const QColor kGrey(0xc9, 0xcf, 0xd6);

// Every picture is drawn on a 32 x 32 grid and scaled, so it is sharp at any size.
class Canvas {
public:
    explicit Canvas(QPainter& p) : p_(p) {}

    void pen(const QColor& c, double width = 1.6) {
        QPen pen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p_.setPen(pen);
    }
    void noPen() { p_.setPen(Qt::NoPen); }
    void fill(const QColor& c) { p_.setBrush(c); }
    void noFill() { p_.setBrush(Qt::NoBrush); }

    void rect(double x, double y, double w, double h, double radius = 1.5) {
        p_.drawRoundedRect(QRectF(x, y, w, h), radius, radius);
    }
    void ellipse(double cx, double cy, double rx, double ry) {
        p_.drawEllipse(QPointF(cx, cy), rx, ry);
    }
    void line(double x1, double y1, double x2, double y2) {
        p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void path(const QPainterPath& path) { p_.drawPath(path); }
    void polygon(std::initializer_list<QPointF> points) {
        p_.drawPolygon(points.begin(), static_cast<int>(points.size()));
    }

    // A sheet of paper with a folded corner.
    void sheet(double x, double y, double w, double h) {
        pen(kInk);
        fill(kPaper);
        QPainterPath outline;
        outline.moveTo(x, y);
        outline.lineTo(x + w - 6, y);
        outline.lineTo(x + w, y + 6);
        outline.lineTo(x + w, y + h);
        outline.lineTo(x, y + h);
        outline.closeSubpath();
        path(outline);
        noFill();
        QPainterPath fold;
        fold.moveTo(x + w - 6, y);
        fold.lineTo(x + w - 6, y + 6);
        fold.lineTo(x + w, y + 6);
        path(fold);
    }

    // A printer, leaving its tray free for a mark that says what is printed.
    void printer() {
        pen(kInk);
        fill(kPaper);
        rect(9, 3, 14, 10, 0.8);
        fill(kGrey);
        rect(3, 11, 26, 12, 2.5);
        fill(kPaper);
        rect(8, 19, 16, 11, 0.8);
        noPen();
        fill(kGreen);
        ellipse(25, 15, 1.3, 1.3);
    }

    // A small person: head and shoulders.
    void person(double cx, double top, double scale, const QColor& body) {
        pen(kInk, 1.4);
        fill(body);
        QPainterPath shoulders;
        shoulders.moveTo(cx - 7 * scale, top + 17 * scale);
        shoulders.cubicTo(cx - 7 * scale, top + 10 * scale, cx + 7 * scale, top + 10 * scale,
                          cx + 7 * scale, top + 17 * scale);
        shoulders.closeSubpath();
        path(shoulders);
        fill(QColor(0xf2, 0xc9, 0x9c));
        ellipse(cx, top + 5 * scale, 3.6 * scale, 3.6 * scale);
    }

    // A round badge in a corner carrying a sign.
    void badge(double cx, double cy, const QColor& c) {
        pen(Qt::white, 1.2);
        fill(c);
        ellipse(cx, cy, 6, 6);
    }

    void plusSign(double cx, double cy, double arm) {
        pen(Qt::white, 2.2);
        line(cx - arm, cy, cx + arm, cy);
        line(cx, cy - arm, cx, cy + arm);
    }
    void crossSign(double cx, double cy, double arm) {
        pen(Qt::white, 2.2);
        line(cx - arm, cy - arm, cx + arm, cy + arm);
        line(cx - arm, cy + arm, cx + arm, cy - arm);
    }

    // A floppy disk: the program's sign for keeping data.
    void disk(double x, double y, double s) {
        pen(kInk);
        fill(kBlue);
        QPainterPath body;
        body.moveTo(x, y);
        body.lineTo(x + s - 4, y);
        body.lineTo(x + s, y + 4);
        body.lineTo(x + s, y + s);
        body.lineTo(x, y + s);
        body.closeSubpath();
        path(body);
        fill(kPaper);
        rect(x + 4, y, s - 10, s * 0.32, 0.5);
        fill(kPaper);
        rect(x + 3.5, y + s * 0.55, s - 7, s * 0.45 - 1.5, 0.8);
    }

    QPainter& painter() { return p_; }

private:
    QPainter& p_;
};

void draw(Canvas& c, Picture picture) {
    switch (picture) {
    case Picture::WeeklyView: {
        // A calendar page.
        c.pen(kInk);
        c.fill(kPaper);
        c.rect(4, 6, 24, 22, 2);
        c.fill(kBlue);
        c.rect(4, 6, 24, 6, 2);
        c.pen(kInk, 1.8);
        c.line(10, 3, 10, 8);
        c.line(22, 3, 22, 8);
        c.noPen();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) {
                c.fill(row == 1 && col == 2 ? kRed : kGrey);
                c.rect(7 + col * 5, 14.5 + row * 4.2, 3.4, 2.8, 0.6);
            }
        break;
    }
    case Picture::EditWeekly: {
        // A results sheet and a pencil.
        c.sheet(4, 3, 18, 25);
        c.pen(kGrey, 1.6);
        for (int i = 0; i < 4; ++i)
            c.line(7, 12 + i * 4, 18, 12 + i * 4);
        c.painter().save();
        c.painter().translate(22, 17);
        c.painter().rotate(45);
        c.pen(kInk, 1.3);
        c.fill(kGold);
        c.rect(-3, -11, 6, 17, 0.5);
        c.fill(QColor(0xf2, 0xc9, 0x9c));
        c.polygon({QPointF(-3, 6), QPointF(3, 6), QPointF(0, 11)});
        c.fill(kRed);
        c.rect(-3, -13, 6, 3, 0.8);
        c.painter().restore();
        break;
    }
    case Picture::Backup: {
        // A disk with an arrow onto it.
        c.disk(3, 9, 20);
        c.badge(24, 9, kGreen);
        c.pen(Qt::white, 2);
        c.line(24, 5.5, 24, 12);
        c.line(21, 9.5, 24, 12.5);
        c.line(27, 9.5, 24, 12.5);
        break;
    }
    case Picture::AddEditPlayers: {
        c.person(14, 5, 1.35, kBlue);
        c.badge(24, 24, kGreen);
        c.plusSign(24, 24, 3);
        break;
    }
    case Picture::Clear: {
        // A sheet being wiped empty.
        c.sheet(4, 3, 18, 25);
        c.pen(kGrey, 1.6);
        c.line(7, 12, 18, 12);
        c.line(7, 16, 14, 16);
        c.badge(23, 23, kRed);
        c.crossSign(23, 23, 2.8);
        break;
    }
    case Picture::TeamPoints: {
        // A trophy.
        c.pen(kInk);
        c.noFill();
        QPainterPath handles;
        handles.moveTo(9, 8);
        handles.cubicTo(2, 8, 3, 17, 10, 16);
        handles.moveTo(23, 8);
        handles.cubicTo(30, 8, 29, 17, 22, 16);
        c.path(handles);
        c.fill(kGold);
        QPainterPath cup;
        cup.moveTo(8, 4);
        cup.lineTo(24, 4);
        cup.cubicTo(24, 15, 20, 19, 16, 19);
        cup.cubicTo(12, 19, 8, 15, 8, 4);
        cup.closeSubpath();
        c.path(cup);
        c.rect(14, 19, 4, 4, 0.3);
        c.fill(kInk);
        c.rect(9, 23, 14, 5, 1);
        c.noPen();
        c.fill(Qt::white);
        c.polygon({QPointF(16, 7), QPointF(17.2, 10), QPointF(20, 10), QPointF(17.8, 12),
                   QPointF(18.6, 15), QPointF(16, 13.2), QPointF(13.4, 15), QPointF(14.2, 12),
                   QPointF(12, 10), QPointF(14.8, 10)});
        break;
    }
    case Picture::ChangeSession: {
        // Two arrows turning round: another session.
        c.pen(kBlue, 3);
        c.noFill();
        c.painter().drawArc(QRectF(6, 6, 20, 20), 30 * 16, 150 * 16);
        c.pen(kGreen, 3);
        c.painter().drawArc(QRectF(6, 6, 20, 20), 210 * 16, 150 * 16);
        c.noPen();
        c.fill(kBlue);
        c.polygon({QPointF(2, 15), QPointF(10, 15), QPointF(6, 20)});
        c.fill(kGreen);
        c.polygon({QPointF(22, 17), QPointF(30, 17), QPointF(26, 12)});
        break;
    }
    case Picture::PrintWeekly: {
        c.printer();
        c.pen(kBlue, 1.4);
        c.line(11, 23, 21, 23);
        c.line(11, 26.5, 21, 26.5);
        break;
    }
    case Picture::PrintPlayer: {
        c.printer();
        c.person(16, 19.5, 0.62, kBlue);
        break;
    }
    case Picture::PrintMatches: {
        c.printer();
        // Two balls of the match.
        c.pen(kInk, 1);
        c.fill(kRed);
        c.ellipse(13, 24.5, 2.8, 2.8);
        c.fill(kGold);
        c.ellipse(19, 24.5, 2.8, 2.8);
        break;
    }
    case Picture::Help: {
        c.pen(kInk);
        c.fill(kBlue);
        c.ellipse(16, 16, 13, 13);
        c.pen(Qt::white, 3.2);
        c.noFill();
        QPainterPath mark;
        mark.moveTo(11.5, 12.5);
        mark.cubicTo(11.5, 6.5, 20.5, 6.5, 20.5, 12);
        mark.cubicTo(20.5, 15.5, 16, 15.5, 16, 19.5);
        c.path(mark);
        c.noPen();
        c.fill(Qt::white);
        c.ellipse(16, 24.5, 2, 2);
        break;
    }
    case Picture::ScoringForm: {
        // A clipboard with a score grid.
        c.pen(kInk);
        c.fill(QColor(0xb0, 0x83, 0x56));
        c.rect(5, 4, 22, 26, 2);
        c.fill(kPaper);
        c.rect(8, 7, 16, 20, 0.5);
        c.fill(kGrey);
        c.rect(12, 2, 8, 5, 1.5);
        c.pen(kBlue, 1.2);
        for (int i = 0; i < 4; ++i)
            c.line(10, 11 + i * 4, 22, 11 + i * 4);
        c.line(16, 10, 16, 24);
        break;
    }
    case Picture::Add: {
        c.pen(kInk);
        c.fill(kGreen);
        c.ellipse(16, 16, 12, 12);
        c.plusSign(16, 16, 6.5);
        break;
    }
    case Picture::Save:
        c.disk(5, 5, 22);
        break;
    case Picture::Delete: {
        c.pen(kInk);
        c.fill(kRed);
        c.ellipse(16, 16, 12, 12);
        c.crossSign(16, 16, 5.5);
        break;
    }
    case Picture::Hide: {
        // An eye with a stroke through it.
        c.pen(kInk, 1.8);
        c.fill(kPaper);
        QPainterPath eye;
        eye.moveTo(3, 16);
        eye.cubicTo(9, 7, 23, 7, 29, 16);
        eye.cubicTo(23, 25, 9, 25, 3, 16);
        c.path(eye);
        c.fill(kBlue);
        c.ellipse(16, 16, 4.5, 4.5);
        c.pen(kRed, 3);
        c.line(6, 27, 26, 5);
        break;
    }
    }
}

class VectorIconEngine : public QIconEngine {
public:
    explicit VectorIconEngine(Picture picture) : picture_(picture) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 32.0, rect.height() / 32.0);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        Canvas canvas(*painter);
        draw(canvas, picture_);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine* clone() const override { return new VectorIconEngine(picture_); }
    QString key() const override { return QStringLiteral("tallowby-vector"); }

private:
    Picture picture_;
};

QIcon makeIcon(Picture picture) {
    return QIcon(new VectorIconEngine(picture));
}

} // namespace

QIcon toolbarImage(int oneBasedIndex) {
    if (oneBasedIndex < 1 || oneBasedIndex > 12)
        return {};
    return makeIcon(static_cast<Picture>(oneBasedIndex));
}

QIcon panelImage(int oneBasedIndex) {
    if (oneBasedIndex < 1 || oneBasedIndex > 4)
        return {};
    return makeIcon(static_cast<Picture>(static_cast<int>(Picture::Add) + oneBasedIndex - 1));
}

} // namespace tallowby
