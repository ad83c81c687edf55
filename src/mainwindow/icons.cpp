#include "mainwindow/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <iterator>
#include <map>
#include <string>

// The images sit in the widgets library, which the linker would drop unless something names them.
static void initToolbarImages() {
    Q_INIT_RESOURCE(toolbar);
}

namespace tallowby {

namespace {

// In the order of each toolbar's image list.
const char* const kToolbarImages[] = {
    "weekly-view",    "edit-weekly",  "backup",       "add-edit-players", "clear", "team-points",
    "change-session", "print-weekly", "print-player", "print-matches",    "help",  "scoring-form",
};
const char* const kPanelImages[] = {"add", "save", "delete", "hide"};

// Draws the image at exactly the size asked, for any screen scale; a disabled button's image is
// drawn faint in its own colours rather than in the style's grey. The SVG itself is drawn by Qt's
// SVG icon plugin, which is loaded only when the first image is drawn: the Select Session dialog
// shown at start-up then does not wait for the SVG library.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QIcon image) : image_(std::move(image)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        image_.paint(painter, rect, Qt::AlignCenter, QIcon::Normal, state);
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

    QIconEngine* clone() const override { return new SvgIconEngine(image_); }
    QString key() const override { return QStringLiteral("tallowby-svg"); }

private:
    QIcon image_;
};

// Each image is read once for the program: a window made anew on every change of session would
// otherwise parse all of them again.
QIcon makeIcon(const char* name) {
    static const bool loaded = (initToolbarImages(), true);
    Q_UNUSED(loaded);
    static std::map<std::string, QIcon> images;
    QIcon& image = images[name];
    if (image.isNull())
        image = QIcon(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(name)));
    return QIcon(new SvgIconEngine(image));
}

} // namespace

QIcon toolbarImage(int oneBasedIndex) {
    if (oneBasedIndex < 1 || oneBasedIndex > static_cast<int>(std::size(kToolbarImages)))
        return {};
    return makeIcon(kToolbarImages[oneBasedIndex - 1]);
}

QIcon panelImage(int oneBasedIndex) {
    if (oneBasedIndex < 1 || oneBasedIndex > static_cast<int>(std::size(kPanelImages)))
        return {};
    return makeIcon(kPanelImages[oneBasedIndex - 1]);
}

} // namespace tallowby
