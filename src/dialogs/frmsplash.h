// The About window: product, version, platform line, legal notice and the registered owner.
#pragma once

#include <QDialog>

namespace tallowby {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    // Shows the window without waiting; the first showing loads it, which reads the owner.
    static frmSplash* showWindow();
    // The loaded window, or nullptr.
    static frmSplash* loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    frmSplash();
    bool centred_ = false;
};

// The product's logo, drawn at the given size in pixels.
QPixmap productLogo(const QSize& size);

} // namespace tallowby
