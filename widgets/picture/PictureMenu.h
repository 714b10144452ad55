#pragma once
// The context menu of a picture on screen (the dipole page's image, the viewer window): save it
// as PNG, or copy it to the clipboard. The page's BMP save stays where it is.
#include <QImage>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace trelok {

class PictureMenu : public QObject {
    Q_OBJECT
public:
    using Source = std::function<QImage()>;
    using FileNameAsker = std::function<QString(const QString& proposedPath)>;
    using FailureReporter = std::function<void(const QString& message)>;

    // Shows the menu on a right click on `widget`; `picture` gives what is on screen (a null
    // image while nothing was drawn, which disables the entries).
    PictureMenu(QWidget& widget, Source picture);

    QMenu* menu() const { return menu_; }
    // Tests answer the file dialog and see the failures instead of the desktop.
    void setFileNameAsker(FileNameAsker asker) { askFileName_ = std::move(asker); }
    void setFailureReporter(FailureReporter reporter) { reportFailure_ = std::move(reporter); }

    // The menu's entries ("Zapisz jako PNG…", "Kopiuj obraz do schowka").
    void savePng();
    void copyPicture();

private:
    void showMenu(const QPoint& at);
    void nameEntries();

    QWidget& widget_;
    Source picture_;
    QMenu* menu_;
    QAction* savePng_;
    QAction* copy_;
    FileNameAsker askFileName_;
    FailureReporter reportFailure_;
};

}  // namespace trelok
