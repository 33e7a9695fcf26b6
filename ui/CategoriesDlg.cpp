#include "ui/CategoriesDlg.h"

#include "core/CarStore.h"
#include "core/StringTable.h"
#include "ui/MessagePrompt.h"

#include <QHBoxLayout>
#include <QPushButton>

CCategoriesDlg::CCategoriesDlg(CCarStore& store, QWidget* parent)
    : CNameListDlg(kTemplate, kNameList, kNameEdit, parent), m_store(store) {
    setWindowTitle(CText::tr("Edit Categories"));

    // Every change is stored as it is made: there is nothing for a Cancel to undo.
    auto* ok = new QPushButton(CText::tr("OK"), ButtonRow());
    SetControlNumber(ok, kOk);
    ok->setAutoDefault(false);
    ButtonRow()->layout()->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &CCategoriesDlg::accept);

    QStringList names;
    for (QString name = m_store.FirstCategory(); !name.isEmpty(); name = m_store.NextCategory())
        names << name;
    FillList(names);
}

void CCategoriesDlg::OnAdd() {
    const QString name = TypedName();
    if (name.isEmpty())
        return;
    if (!m_store.AddCategory(name)) {
        Tell(CText::tr("A category named %1 exists already.").arg(name));
        return;
    }
    InsertName(name);
    ClearEdit();
    SelectionChanged();
}

void CCategoriesDlg::OnRename() {
    const int row = SelectedPosition();
    if (row < 0)
        return;
    const QString oldName = NameAt(row);
    // Its own name, letter case and all: nothing to do.
    if (EditText() == oldName)
        return;
    const QString name = TypedName();
    if (name.isEmpty() || name == oldName)
        return;
    // A name that differs only in letter case is the same category spelled anew; the name of
    // another category joins the two, once the user agrees.
    QString other;
    if (name.compare(oldName, Qt::CaseInsensitive) != 0) {
        for (const QString& listed : m_store.Categories().Names()) {
            if (listed.compare(name, Qt::CaseInsensitive) == 0)
                other = listed;
        }
    }
    if (!other.isEmpty() &&
        CMessagePrompt::Show(
            this,
            CText::tr("A category named %1 exists already.\nMove every entry of %2 into %1 and "
                      "keep %1 alone?")
                .arg(other, oldName),
            CPrompt::Buttons::OkCancel, CPrompt::Icon::Warning) != CPrompt::Answer::Ok)
        return;
    if (!m_store.RenameCategory(oldName, name)) {
        Tell(CText::tr("The category %1 could not be renamed; no record was changed.\n%2")
                 .arg(oldName, m_store.LastError()),
             true);
        return;
    }
    RemoveRow(row);
    if (other.isEmpty())
        InsertName(name);
    ClearEdit();
    ClearSelection();
}

void CCategoriesDlg::OnRemove() {
    const int row = SelectedPosition();
    if (row < 0)
        return;
    // The selected row is what leaves the list, so it is also what the question names and
    // what leaves the records, whatever the edit field holds by now.
    const QString name = NameAt(row);
    const QString question = LoadStringRes(Str::RemoveCategoryQuestion).arg(name);
    if (CMessagePrompt::Show(this, question, CPrompt::Buttons::OkCancel, CPrompt::Icon::Warning) !=
        CPrompt::Answer::Ok)
        return;
    if (!m_store.RemoveCategory(name)) {
        Tell(CText::tr("The category %1 could not be removed; no record was changed.\n%2")
                 .arg(name, m_store.LastError()),
             true);
        return;
    }
    RemoveRow(row);
    ClearEdit();
    ClearSelection();
}
