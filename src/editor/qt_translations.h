#pragma once

class QCoreApplication;

namespace editor {

// Qt's own texts (the file dialog, its buttons, the text fields' menus) in the language of
// the user's locale, from the translations Debian installs with Qt; English where there are
// none.
void translateQt(QCoreApplication& app);

} // namespace editor
