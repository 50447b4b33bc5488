// Page navigation through the tree: each node carries the index of the page it
// shows; pages 0 and 4 have no section bar.
#include "ui/uMain.h"

#include <QFrame>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void TfrmSorvMain::tvScreenChange() {
    const QTreeWidgetItem* node = tvScreen->currentItem();
    if (!node)
        return;
    const int page = node->data(0, PageIndexRole).toInt();
    EnsurePages(page);
    pcTabs->setCurrentIndex(page);
    pnlSection->setVisible(pcTabs->currentWidget() != tabMain &&
                           pcTabs->currentWidget() != tabAbout);
}

// Selects every node that shows `pageIndex` (there is at most one), children
// of collapsed nodes included; their parents are expanded so that it shows.
void TfrmSorvMain::TreeViewTabIndex(int pageIndex) {
    for (QTreeWidgetItemIterator it(tvScreen); *it; ++it) {
        QTreeWidgetItem* node = *it;
        if (node->data(0, PageIndexRole).toInt() != pageIndex)
            continue;
        if (tvScreen->isVisible())
            tvScreen->setFocus();
        for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        tvScreen->setCurrentItem(node);
    }
}
