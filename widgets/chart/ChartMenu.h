#pragma once
// The chart's context menu: save the picture (PNG, PNG at twice the size, SVG, PDF), copy it,
// export the data as CSV, restore the view or show it without its extreme values. Each save
// asks for a file name first; a cancelled dialog writes nothing, a failure is shown. When a
// series holds only its envelope, the CSV entry says so before anything is saved.
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace trelok {

class ChartView;

// What a save entry asks of its file dialog.
struct SaveFileRequest {
    QString caption;
    QString suffix;  // "png", "svg", "pdf", "csv"
    QString proposedPath;  // in the last folder a save succeeded in, else the documents folder
};

class ChartMenu : public QObject {
    Q_OBJECT
public:
    explicit ChartMenu(ChartView& chart);

    QMenu* menu() const { return menu_; }

    // Asks for a file name to save to; an empty name cancels. Defaults to the desktop's save
    // dialog; tests put their own.
    using FileNameAsker = std::function<QString(const SaveFileRequest&)>;
    void setFileNameAsker(FileNameAsker asker) { askFileName_ = std::move(asker); }
    // Shows a failure; defaults to a message box.
    using FailureReporter = std::function<void(const QString&)>;
    void setFailureReporter(FailureReporter reporter) { reportFailure_ = std::move(reporter); }

private slots:
    void savePngClicked();
    void savePngDoubleClicked();
    void saveSvgClicked();
    void savePdfClicked();
    void copyPictureClicked();
    void exportCsvClicked();

private:
    // The CSV entry says when a series holds only its envelope, so that the file will too.
    void updateCsvEntry();
    void askAndSave(const QString& caption, const QString& suffix,
                    const std::function<void(const QString&)>& save);

    ChartView& chart_;
    QMenu* menu_;
    QAction* csvEntry_ = nullptr;
    FileNameAsker askFileName_;
    FailureReporter reportFailure_;
};

}  // namespace trelok
