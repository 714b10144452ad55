#pragma once
// The common part of every page's controller: the host it reports to and its run control. The
// main window asks the active page's controller whether a run is on, cancels it on Esc and
// stops every page's run at shut-down.
#include "widgets/services/PageHost.h"
#include "widgets/services/PageRunController.h"

#include <QObject>

namespace trelok {

class PageController : public QObject {
    Q_OBJECT
public:
    explicit PageController(PageHost& host, QObject* parent = nullptr)
        : QObject(parent),
          host_(host),
          run_([&host](const QString& message) { host.messageReporter().showError(message); }, this)
    {
    }

    PageRunController& run() { return run_; }

    // After a change of the window's language: the page sets again, in the new language, the
    // texts it set in code that stay until a run replaces them. (The stored layout's texts are
    // the host's; the texts that runs write follow at the next run.)
    virtual void retranslate() { }
    const PageRunController& run() const { return run_; }

protected:
    PageHost& host() { return host_; }

private:
    PageHost& host_;
    PageRunController run_;
};

}  // namespace trelok
