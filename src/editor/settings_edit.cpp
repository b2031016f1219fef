#include "editor/settings_edit.h"

namespace editor {

SettingsEdit::SettingsEdit(Show show, const QString& field, game_settings::Settings before,
                           game_settings::Settings after)
    : QUndoCommand(QStringLiteral("правку «%1»").arg(field)), show_(std::move(show)), field_(field),
      before_(std::move(before)), after_(std::move(after))
{
}

void SettingsEdit::redo() { show_(after_); }
void SettingsEdit::undo() { show_(before_); }

bool SettingsEdit::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const SettingsEdit*>(other);
    if (next->field_ != field_ || next->before_ != after_)
        return false;
    after_ = next->after_;
    setObsolete(after_ == before_);
    return true;
}

} // namespace editor
