#pragma once
// The product tree and its windows driven through their controls: the masters' windows
// registered by name, as the program registers them, and helpers to find and click nodes.

#include "prodtree_fixture.h"

#include "masters/FrmProductMaster.h"
#include "masters/RegisterForms.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTreeWidget>
#include <memory>

class ProdTreeWindowTest : public ProdTreeTest {
protected:
    void SetUp() override
    {
        ProdTreeTest::SetUp();
        masters::RegisterForms(shell::FormRegistry::global());
    }

    // A window made, loaded and shown as the menu shows it.
    template <class W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>();
        if constexpr (requires { w->Form_Load(); })
            w->Form_Load();
        w->show();
        return w;
    }

    // The tree's node with that text (the first in tree order), nullptr when none.
    static QTreeWidgetItem* node(masters::FrmProductMaster& w, const QString& text)
    {
        for (QTreeWidgetItemIterator it(w.TView1); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    // Clicks the node as the user does (its parents opened first).
    static void click(masters::FrmProductMaster& w, QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            up->setExpanded(true);
        w.TView1->scrollToItem(item);
        QTest::mouseClick(w.TView1->viewport(), Qt::LeftButton, {}, w.TView1->visualItemRect(item).center());
    }

    // The enabled state of the twelve buttons of the three frames, as "1" and "0".
    static QString frameButtons(const masters::FrmProductMaster& w)
    {
        QString out;
        for (const QPushButton* b : {w.CmdMAdd, w.CmdMEdit, w.CmdMDelete, w.CmdAdd, w.CmdEdit, w.CmdDelete, w.CmdPAdd,
                                     w.CmdpEdit, w.CmdpDelete, w.CmdRate, w.CmdTax, w.CmdUnitCnv})
            out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }

    // The edit/delete password box answered with the company's password (none: empty).
    void passGate()
    {
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [](shell::frmEdtDelPass& box) { box.cmdOK->click(); });
    }

    ScriptedDialogs dialogs;
};
