/*
 * Builds the About window, which exists at most once, and paints the program's logo. showWindow
 * creates the window on the first call and again only if it has been destroyed; after that it
 * shows, raises and activates the same instance, which loaded() also returns. The constructor
 * places labels on a green frame at fixed twip positions. It fills the platform line through
 * platformLine and the owner label from the registry. The Close button only hides the window, and
 * showEvent centres it once. productLogo paints a ball triangle and a flame into a transparent
 * pixmap of any requested size.
 */
#include "dialogs/frmsplash.h"

#include "dialogs/platformline.h"
#include "platform/registry.h"
#include "widgets/designfont.h"
#include "widgets/linecontrol.h"
#include "widgets/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadialGradient>

namespace tallowby {

namespace {

QPointer<frmSplash> g_loaded;

const QColor kFrameGreen(0, 128, 0);
const QColor kOwnerRed(255, 0, 0);

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// Grows a label that is sized to its text, keeping its left and top.
void sizeToText(QLabel* l) {
    l->resize(l->sizeHint());
}

// A radial gradient whose focus sits a third of the radius up and left gives the highlight. A
// white disc of 0.45 radius then carries the number, in bold at 0.6 of the radius in pixels and
// never under 1 pixel.
void drawBall(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour, int number) {
    QRadialGradient shine(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    shine.setColorAt(0, colour.lighter(160));
    shine.setColorAt(0.5, colour);
    shine.setColorAt(1, colour.darker(220));
    p.setPen(QPen(QColor(0, 0, 0, 120), radius / 12));
    p.setBrush(shine);
    p.drawEllipse(centre, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius * 0.45, radius * 0.45);
    QFont f(QStringLiteral("Sans Serif"));
    f.setBold(true);
    f.setPixelSize(std::max(1, static_cast<int>(radius * 0.6)));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
               Qt::AlignCenter, QString::number(number));
}

} // namespace

QPixmap productLogo(const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    // A candle flame over a racked triangle of balls: a record keeper's late night at the table.
    // Flame to bottom row: 7.3 ball radii high; bottom row: 6 radii wide.
    const qreal r = std::min(w / 6.4, h / 7.4);
    // The 7.3 r drawing is centred vertically and the apex ball's centre lies 2.8 r below its top.
    // For 200 × 200 pixels r = min(31.25, 27.03) ≈ 27.0, so the apex lands at y = (200 − 197.3) /
    // 2 + 75.7 ≈ 77.
    const QPointF apex(w / 2, (h - 7.3 * r) / 2 + 2.8 * r);
    const QColor colours[6] = {QColor(230, 190, 0),  QColor(20, 60, 190), QColor(200, 30, 30),
                               QColor(110, 20, 140), QColor(230, 110, 0), QColor(20, 20, 20)};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i <= row; ++i) {
            // The rows hold 1, 2 and 3 balls, centred by i − row/2, which gives offsets of −1, 0
            // and 1 diameters in the bottom row. Rows step 1.74 r, just over √3 r, the spacing of
            // touching circles, and each ball is drawn at 0.96 r so neighbours keep a thin gap.
            const QPointF c(apex.x() + (i - row / 2.0) * 2 * r, apex.y() + row * r * 1.74);
            // n runs from 0 to 5 and indexes colours; the sixth ball, black, is numbered 8 and the
            // others 1 to 5.
            drawBall(p, c, r * 0.96, colours[n], n == 5 ? 8 : n + 1);
            ++n;
        }
    }

    QPainterPath flame;
    // The base sits 1.15 r above the apex ball's centre, clear of its 0.96 r edge. Two mirrored
    // cubic curves rise to a tip 1.6 r higher and return.
    const QPointF base(w / 2, apex.y() - r * 1.15);
    flame.moveTo(base);
    flame.cubicTo(base + QPointF(-r * 0.7, -r * 0.2), base + QPointF(-r * 0.2, -r * 1.1),
                  base + QPointF(0, -r * 1.6));
    flame.cubicTo(base + QPointF(r * 0.2, -r * 1.1), base + QPointF(r * 0.7, -r * 0.2), base);
    QLinearGradient fire(base, base + QPointF(0, -r * 1.6));
    fire.setColorAt(0, QColor(255, 250, 200));
    fire.setColorAt(0.5, QColor(255, 200, 40));
    fire.setColorAt(1, QColor(230, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fire);
    p.drawPath(flame);
    return pixmap;
}

// g_loaded is null on the first call and again once the window has been destroyed; otherwise the
// hidden instance is shown as it was left.
frmSplash* frmSplash::showWindow() {
    if (!g_loaded)
        g_loaded = new frmSplash;
    g_loaded->show();
    g_loaded->raise();
    g_loaded->activateWindow();
    return g_loaded;
}

frmSplash* frmSplash::loaded() {
    return g_loaded;
}

frmSplash::frmSplash() {
    setObjectName(QStringLiteral("frmSplash"));
    // No title bar at all, and out of the task bar. The title is never drawn; a screen reader
    // and the window list name the window by it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("About Tallowby"));
    setFixedSize(twipsToPixels(6345), twipsToPixels(3210));
    setFont(designFont());

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMainFrame"));
    frame->setFrameShape(QFrame::NoFrame);
    // The frame starts 360 twips left of the window and is larger than it, so its green covers the
    // whole client area. Children are placed in frame coordinates, so a child at frame x 720
    // appears at window x 360.
    frame->setGeometry(twipsRect(-360, 0, 6780, 3255));
    QPalette green = frame->palette();
    green.setColor(QPalette::Window, kFrameGreen);
    frame->setPalette(green);
    frame->setAutoFillBackground(true);
    frame->setAccessibleName(QStringLiteral("About Tallowby"));

    auto* image = label(frame, "Image1", QString(), twipsRect(720, 240, 1380, 1215));
    image->setScaledContents(true);
    // The logo is drawn at twice the label's size and scaled down by setScaledContents.
    image->setPixmap(productLogo(image->size() * 2));
    image->setAccessibleName(QStringLiteral("Tallowby logo"));
    image->setAccessibleDescription(
        QStringLiteral("A candle flame over a racked triangle of pool balls."));

    // The label is created with zero size and grown to its text only after its larger font is set;
    // sizing it earlier would fit the design font.
    QLabel* product =
        label(frame, "lblProductName", QStringLiteral("Tallowby"), twipsRect(2520, 480, 0, 0));
    QFont productFont(QStringLiteral("Times New Roman"));
    productFont.setPointSizeF(27.75);
    productFont.setBold(true);
    productFont.setUnderline(true);
    product->setFont(productFont);
    sizeToText(product);

    const QRect platformPlace = twipsRect(4560, 1560, 1740, 360);
    QLabel* platform = label(frame, "lblPlatform", QString(), platformPlace);
    QFont platformFont(QStringLiteral("MS Sans Serif"));
    platformFont.setPointSizeF(13.5);
    platformFont.setBold(true);
    platform->setFont(platformFont);
    platform->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The system the program runs on, in as many words as its place holds; the line keeps its
    // right edge, so a short name moves right rather than leaving a gap at the window's edge.
    const QFontMetrics metrics = platform->fontMetrics();
    // A candidate fits when its width in this bold 13.5-point font is at most the place's width.
    platform->setText(platformLine(runningSystem(), [&](const QString& text) {
        return metrics.horizontalAdvance(text) <= platformPlace.width();
    }));
    sizeToText(platform);
    // QRect::right() is left + width − 1, hence the + 1. For a place at x 100 that is 50 wide
    // (right() 149), a 30-pixel label moves to x 120 and ends at 149.
    platform->move(platformPlace.right() - platform->width() + 1, platformPlace.top());

    label(frame, "Label2", QStringLiteral("Version 1.0"), twipsRect(4560, 1920, 1335, 255));

    QLabel* notice =
        label(frame, "Label1",
              QStringLiteral("Tallowby is protected by copyright. It is free software: you may "
                             "pass it on and change it under the terms of the GNU General Public "
                             "License, version 3 or (at your option) any later version. It comes "
                             "with no warranty."),
              twipsRect(480, 1560, 3615, 1215));
    notice->setWordWrap(true);

    auto* line = new LineControl(480, 2520, 3840, 2520, frame);
    line->setObjectName(QStringLiteral("Line1"));
    line->setAccessibleName(QStringLiteral("Separator"));

    label(frame, "Label5", QStringLiteral("UserName"), twipsRect(480, 2640, 855, 255));

    // Read once, at load: the window is only hidden afterwards, so the owner is read once a run.
    QLabel* owner = label(
        frame, "Label6",
        Registry::GetStringValue(
            QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
            QStringLiteral("RegisteredOwner")),
        twipsRect(480, 2880, 2295, 255));
    owner->setAccessibleDescription(QStringLiteral("The computer's registered owner"));
    QPalette red = owner->palette();
    red.setColor(QPalette::WindowText, kOwnerRed);
    owner->setPalette(red);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setGeometry(twipsRect(2520, 2640, 1215, 495));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

// Centring happens only at the first showing, so a window the user moved stays where it was when
// shown again.
void frmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
}

} // namespace tallowby
