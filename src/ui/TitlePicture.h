// The About page's title picture: the program's name on a blue band. It is
// drawn whenever the label paints, in the pixels of the screen it is on, so
// that it stays sharp at any scale; it names no output format, since the
// program writes several.
#pragma once

#include <QLabel>

class TitlePicture final : public QLabel {
public:
    static constexpr int Width = 256;
    static constexpr int Height = 64;

    explicit TitlePicture(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
