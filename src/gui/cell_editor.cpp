#include "cell_editor.h"

#include <QLineEdit>
#include <QPersistentModelIndex>

namespace halvek::gui {

namespace {
constexpr const char* PuvodniText = "halvekPuvodniText";
constexpr const char* IndexBunky = "halvekIndexBunky";
} // namespace

EditorBunky::EditorBunky(QObject* rodic) : QStyledItemDelegate(rodic) {
    connect(this, &QAbstractItemDelegate::closeEditor, this,
            [](QWidget* editor, QAbstractItemDelegate::EndEditHint jak) {
                if (jak != QAbstractItemDelegate::RevertModelCache || !editor) {
                    return;
                }
                const auto index = editor->property(IndexBunky).value<QPersistentModelIndex>();
                if (index.isValid()) {
                    const_cast<QAbstractItemModel*>(index.model())
                        ->setData(index, editor->property(PuvodniText), Qt::EditRole);
                }
            });
}

QWidget* EditorBunky::createEditor(QWidget* rodic, const QStyleOptionViewItem& volby,
                                   const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(rodic, volby, index);
    editor->setProperty(PuvodniText, index.data(Qt::EditRole));
    editor->setProperty(IndexBunky, QVariant::fromValue(QPersistentModelIndex(index)));
    if (auto* radek = qobject_cast<QLineEdit*>(editor)) {
        auto* self = const_cast<EditorBunky*>(this);
        connect(radek, &QLineEdit::textEdited, self,
                [self, radek] { emit self->commitData(radek); });
    }
    return editor;
}

void EditorBunky::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The model changes with every keystroke; setting the same text again would move the cursor.
    if (auto* radek = qobject_cast<QLineEdit*>(editor);
        radek && radek->text() == index.data(Qt::EditRole).toString()) {
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

} // namespace halvek::gui
