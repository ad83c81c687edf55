// A bare Qt dialog with the Select Session dialog's texts, font, controls and places, shown and
// quit: what the toolkit itself costs to show that dialog. The bare window draws no text, so it
// never loads the font database nor shapes a glyph; this anchor does both, as the program must.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Select Session"));
    dialog.setFixedSize(336, 134);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setStretch(90);
    dialog.setFont(font);
    auto* text = new QLabel(QStringLiteral("Select the Session you are working with then click "
                                           "OK. You can change sessions at any time. Click Exit "
                                           "to exit the program."),
                            &dialog);
    text->setWordWrap(true);
    text->setGeometry(8, 16, 313, 41);
    const struct {
        const char* caption;
        int top;
        int width;
    } options[] = {
        {"Summer Session", 56, 105}, {"Fall Session", 80, 81}, {"Spring Session", 104, 105}};
    for (const auto& o : options)
        (new QRadioButton(QString::fromLatin1(o.caption), &dialog))
            ->setGeometry(8, o.top, o.width, 25);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(248, 64, 81, 25);
    ok->setEnabled(false);
    auto* exit = new QPushButton(QStringLiteral("Exit"), &dialog);
    exit->setGeometry(248, 96, 81, 25);
    exit->setFocus();
    dialog.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
