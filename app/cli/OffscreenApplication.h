#pragma once
// The application object that drawing a chart or a picture needs, for a command-line tool: Qt's
// offscreen platform (no display), and none of the platform's remarks about the desktop session
// on standard error, which belongs to the tool's own messages.
#include <QApplication>

#include <memory>

namespace trelok::cli {

class OffscreenApplication {
public:
    OffscreenApplication();
    ~OffscreenApplication();
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    std::unique_ptr<QApplication> application_;
};

}  // namespace trelok::cli
