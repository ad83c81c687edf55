// A line shape of the design, placed by its two end points in twips.
#pragma once

#include <QWidget>

namespace tallowby {

class LineControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double X1 READ x1 WRITE setX1)
    Q_PROPERTY(double Y1 READ y1 WRITE setY1)
    Q_PROPERTY(double X2 READ x2 WRITE setX2)
    Q_PROPERTY(double Y2 READ y2 WRITE setY2)
public:
    LineControl(double x1, double y1, double x2, double y2, QWidget* parent);
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    double x1_, y1_, x2_, y2_;
};

} // namespace tallowby
