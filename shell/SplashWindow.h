#pragma once
// The start-up picture: a borderless window centred on the screen while the program starts.

#include <QWidget>

namespace shell {

class SplashWindow final : public QWidget {
public:
    explicit SplashWindow(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace shell
