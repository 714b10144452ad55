#pragma once
// The dipole page's controller: reads the curve set, the line type, the counts and the root
// finder's tolerance from the page, draws the field lines or a test curve off the user-interface
// thread into a picture of the image's size, and puts the picture into the image when the run
// has completed; saves the picture on a click of the save box.
#include "widgets/services/PageController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <array>

namespace trelok {

// The controls of the page, as the window's stored layout names them.
struct FieldLinesPageWidgets {
    QPushButton* BitBtn2 = nullptr;  // draw
    QGroupBox* RadioGroup1 = nullptr;  // line type
    std::array<QRadioButton*, 2> RadioGroup1Items{};
    QGroupBox* RadioGroup2 = nullptr;  // curve set
    std::array<QRadioButton*, 3> RadioGroup2Items{};
    QSpinBox* SE2 = nullptr;  // points per bracket (N)
    QSpinBox* SE3 = nullptr;  // wavelengths (M)
    QComboBox* CB4 = nullptr;  // tolerance of the root finder
    QCheckBox* CheckBox10 = nullptr;  // save the picture
    QLineEdit* LE4 = nullptr;  // start time, then computing time
    QLabel* Image1 = nullptr;  // the picture
    QProgressBar* FieldLinesProgress = nullptr;
    QPushButton* FieldLinesCancel = nullptr;
};

class FieldLinesPageController : public PageController {
    Q_OBJECT
public:
    FieldLinesPageController(const FieldLinesPageWidgets& widgets, PageHost& host, QObject* parent = nullptr);

    // Draws the chosen curve set (also on a click of either radio group).
    void BitBtn2Click();
    // Saves the picture as a bitmap file when the click has checked the box.
    void CheckBox10Click();

    // The picture in the image; null until a run has completed.
    const QImage& picture() const { return picture_; }

private:
    void showPicture(const QImage& picture);

    FieldLinesPageWidgets ui_;
    QImage picture_;
};

}  // namespace trelok
