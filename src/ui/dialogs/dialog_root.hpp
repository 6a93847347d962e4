// What every modal dialog shares: the root of its XRC layout and the loader that fills a
// dialog's record of handles. A loader reads its layout again each time it is called; with
// owned false the runner destroys the dialog after its modal loop ends, with owned true the
// record does when it goes.
#pragma once

#include <string_view>

#include <wx/dialog.h>

#include "ui/toolkit/layout_documents.hpp"
#include "ui/toolkit/layout_loader.hpp"

namespace velmor {

using DialogRoot = LayoutRoot<wxDialog>;

// Loads a dialog layout from the given text and its root object, for loaders and for checks
// of broken layouts; the dialog is destroyed with the result when owned. The parent is the
// window that owns the dialog. Fatal (UiFatalError) when the layout or its root is missing.
DialogRoot load_dialog_root(std::string_view text, std::string_view root_name, wxWindow* parent,
                            bool owned);

// Loads the embedded layout of the record's root object, then lets fill find the named objects.
template <typename Record, typename Fill>
Record load_dialog(std::string_view root_name, wxWindow* parent, bool owned, Fill fill) {
  Record record;
  record.dialog = load_dialog_root(layout_text(root_name), root_name, parent, owned);
  fill(record, LayoutChildFinder(*record.dialog.get()));
  return record;
}

}  // namespace velmor
