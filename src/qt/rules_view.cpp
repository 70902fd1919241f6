#include "rules_view.h"

#include <QCloseEvent>
#include <QUrl>

// The page lives in a static library; registering it by hand keeps the
// linker from dropping it.
static void RegisterEmbeddedRules() {
    Q_INIT_RESOURCE(rules);
}

namespace vantry::qt {

RulesView::RulesView(const ui::Window& model, WindowSink changes, QWidget* table)
    : QTextBrowser(table), model_(model), changes_(std::move(changes)) {
    RegisterEmbeddedRules();
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setOpenLinks(false);  // the page is the client's own; it leads nowhere
    setSource(QUrl(QStringLiteral("qrc:/rules/rules.html")));
}

void RulesView::Sync() {
    setWindowTitle(ToQString(model_.caption));
    if (!model_.visible) {
        if (isVisible())
            hide();
        return;
    }
    if (!isVisible()) {
        setGeometry(model_.left, model_.top, model_.width, model_.height);
        show();
    }
    if (model_.raiseStamp != raisedStamp_) {
        raisedStamp_ = model_.raiseStamp;
        raise();
    }
}

// Closing is the core's decision, like the other windows'.
void RulesView::closeEvent(QCloseEvent* e) {
    e->ignore();
    changes_("Rules", ui::WindowChange::CloseRequested);
}

}  // namespace vantry::qt
