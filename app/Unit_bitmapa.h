#pragma once
// The viewer window: a bare window in which the field maps show their picture. It keeps the
// picture it was given and paints it at its top left corner whenever the window is painted
// (uncovered, resized, shown again).
#include <QImage>
#include <QWidget>

#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* Owner = nullptr);
    ~TForm2() override;

    // Keeps the picture, sizes the client area to it and shows the window (modeless).
    void setPicture(const QImage& picture);
    // The picture shown; null before the first.
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::TForm2> ui;
    QImage picture_;
};

extern TForm2* Form2;
