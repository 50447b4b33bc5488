// Page navigation through the tree.
#include "ui/uMain.h"

void TfrmSorvMain::tvScreenChange() {}

void TfrmSorvMain::TreeViewTabIndex(int) {}
