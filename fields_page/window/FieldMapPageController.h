#pragma once
// The field maps page's controller: reads the kind, the background and the colour limits from the
// page, computes the map off the user-interface thread, and when the run has completed shows its
// largest intensity, saves it when asked and hands the picture to the viewer window; the status
// bar shows the start time and then the time the run took.
#include "widgets/services/PageController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>

#include <array>
#include <functional>

namespace trelok {

// The controls of the page, as the window's stored layout names them.
struct FieldMapPageWidgets {
    QComboBox* B3 = nullptr;  // kind of map
    QComboBox* ComboBox3 = nullptr;  // background
    QSlider* redMax = nullptr;
    QSlider* greenMax = nullptr;
    QScrollBar* blueMax = nullptr;
    QCheckBox* CB9 = nullptr;  // save the map
    QLineEdit* Kolor_Max = nullptr;  // largest intensity
    QPushButton* Button3 = nullptr;  // compute and show
    QStatusBar* StatusBar1 = nullptr;
    QProgressBar* FieldMapProgress = nullptr;
    QPushButton* FieldMapCancel = nullptr;
};

class FieldMapPageController : public PageController {
    Q_OBJECT
public:
    // Where a finished map is shown: the viewer window, sized to the picture.
    using PictureDisplay = std::function<void(const QImage& picture)>;

    FieldMapPageController(const FieldMapPageWidgets& widgets, PageHost& host, PictureDisplay showPicture,
                           QObject* parent = nullptr);

    // Computes the chosen map and shows it.
    void Button3Click();

    void retranslate() override;

private:
    static constexpr int kPanelCount = 3;

    FieldMapPageWidgets ui_;
    PictureDisplay showPicture_;
    // The status bar's panels, left to right: start time, progress text or time taken, free.
    std::array<QLabel*, kPanelCount> panels_{};
};

}  // namespace trelok
