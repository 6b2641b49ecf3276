/*
 * Builds the company detail controls once for the windows that share them and carries their values
 * to and from a CompanyDetails. The constructor creates the boxes and the type list, then places
 * them with their labels in a four-column grid. Read and Write are mirror images over the same
 * boxes, while the type travels separately through SelectedType and SelectType, because
 * CompanyDetails is not filled with it here.
 */
#include "shell/CompanyFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace shell {

namespace {

// A box of the company's details that takes at most `width` characters.
QLineEdit* textBox(QWidget* form, const char* name, int width)
{
    // The form owns the box as its Qt parent, so the pointers kept in CompanyFields are valid only
    // while the form lives. Qt also cuts text set by code to the maximum length, so a longer
    // stored value is shortened by Write and comes back short from Read.
    auto* box = new QLineEdit(form);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(width);
    return box;
}

} // namespace

CompanyFields::CompanyFields(QWidget* form) : grid(new QGridLayout)
{
    // Created in tab order: the left column top to bottom, then the right one, then the type.
    txtname = textBox(form, "txtname", kCompanyNameLength);
    // Qt's default tab order follows creation order, so moving one of these lines moves the box in
    // the tab order even though its place in the grid stays.
    txtsname = textBox(form, "txtsname", 20);
    txtaddr = textBox(form, "txtaddr", 50);
    txtAddr2 = textBox(form, "txtAddr2", 50);
    txtcity = textBox(form, "txtcity", 30);
    txtpin = textBox(form, "txtpin", 10);
    txtstate = textBox(form, "txtstate", 30);
    txtphone = textBox(form, "txtphone", 30);
    txtfax = textBox(form, "txtfax", 30);
    txtemail = textBox(form, "txtemail", 50);
    txturl = textBox(form, "txturl", 50);
    txtregadd = textBox(form, "txtregadd", 50);
    txtRegAdd2 = textBox(form, "txtRegAdd2", 50);
    txtregcity = textBox(form, "txtregcity", 30);
    txtregpin = textBox(form, "txtregpin", 10);
    txteccno = textBox(form, "txteccno", 30);
    txtexrgno = textBox(form, "txtexrgno", 30);
    txtexrange = textBox(form, "txtexrange", 30);
    txtexdiv = textBox(form, "txtexdiv", 30);
    txtexcomm = textBox(form, "txtexcomm", 30);
    txtcstno = textBox(form, "txtcstno", 30);
    txtmstno = textBox(form, "txtmstno", 30);
    cboType = new QComboBox(form);
    cboType->setObjectName(QStringLiteral("cboType"));
    // Each item carries its type number as item data, so the order of kCompanyTypes can change
    // without changing what is stored. Qt chooses the first item added to an empty list, so a new
    // form starts with that type until SelectType is called.
    for (const CompanyTypeItem& t : kCompanyTypes)
        cboType->addItem(QString::fromLatin1(t.text), t.number);

    struct Row {
        const char* label;
        QWidget* control;
    };
    const Row left[] = {
        {"Name", txtname},   {"Short Name", txtsname}, {"Address", txtaddr}, {"", txtAddr2},
        {"City", txtcity},   {"Pin Code", txtpin},     {"State", txtstate},  {"Phone", txtphone},
        {"Fax", txtfax},     {"Email", txtemail},      {"URL", txturl},
    };
    const Row right[] = {
        {"Registered Office Address", txtregadd}, {"", txtRegAdd2},
        {"City", txtregcity},                     {"Pin Code", txtregpin},
        {"ECC No.", txteccno},                    {"Excise Reg No", txtexrgno},
        {"Excise Range", txtexrange},             {"Excise Division", txtexdiv},
        {"Excise Commisionarate", txtexcomm},     {"CST No.", txtcstno},
        {"LST No.", txtmstno},                    {"Type", cboType},
    };
    // The array index is the grid row, so the two sides line up by position: "City" is row 4 on
    // the left and row 2 on the right. An empty label text, as for the second address lines, adds
    // no label but still takes a row.
    auto place = [&](const Row* rows, int count, int column) {
        for (int i = 0; i < count; ++i) {
            if (*rows[i].label) {
                auto* label = new QLabel(QString::fromLatin1(rows[i].label), form);
                label->setBuddy(rows[i].control);
                grid->addWidget(label, i, column);
            }
            grid->addWidget(rows[i].control, i, column + 1);
        }
    };
    // Labels go in columns 0 and 2 and controls in 1 and 3; only the control columns stretch with
    // the window.
    place(left, int(std::size(left)), 0);
    place(right, int(std::size(right)), 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 150);
}

// Takes the texts exactly as typed, without trimming or checking. A new detail needs a line both
// here and in Write, or an edit would lose it. The box labelled "LST No." is txtmstno and holds
// SSTNo.
CompanyDetails CompanyFields::Read() const
{
    CompanyDetails d;
    d.NewName = txtname->text();
    d.NewSName = txtsname->text();
    d.NewAdd1 = txtaddr->text();
    d.NewAdd2 = txtAddr2->text();
    d.NewCity = txtcity->text();
    d.NewZip = txtpin->text();
    d.NewState = txtstate->text();
    d.NewPhone = txtphone->text();
    d.NewFax = txtfax->text();
    d.NewEmail = txtemail->text();
    d.NewURL = txturl->text();
    d.NewROAdd1 = txtregadd->text();
    d.NewROAdd2 = txtRegAdd2->text();
    d.NewROCity = txtregcity->text();
    d.NewROZip = txtregpin->text();
    d.EccNo = txteccno->text();
    d.ExRegNo = txtexrgno->text();
    d.ExRange = txtexrange->text();
    d.ExDiv = txtexdiv->text();
    d.ExComm = txtexcomm->text();
    d.CSTNo = txtcstno->text();
    d.SSTNo = txtmstno->text();
    return d;
}

void CompanyFields::Write(const CompanyDetails& d)
{
    txtname->setText(d.NewName);
    txtsname->setText(d.NewSName);
    txtaddr->setText(d.NewAdd1);
    txtAddr2->setText(d.NewAdd2);
    txtcity->setText(d.NewCity);
    txtpin->setText(d.NewZip);
    txtstate->setText(d.NewState);
    txtphone->setText(d.NewPhone);
    txtfax->setText(d.NewFax);
    txtemail->setText(d.NewEmail);
    txturl->setText(d.NewURL);
    txtregadd->setText(d.NewROAdd1);
    txtRegAdd2->setText(d.NewROAdd2);
    txtregcity->setText(d.NewROCity);
    txtregpin->setText(d.NewROZip);
    txteccno->setText(d.EccNo);
    txtexrgno->setText(d.ExRegNo);
    txtexrange->setText(d.ExRange);
    txtexdiv->setText(d.ExDiv);
    txtexcomm->setText(d.ExComm);
    txtcstno->setText(d.CSTNo);
    txtmstno->setText(d.SSTNo);
}

int CompanyFields::SelectedType() const
{
    return cboType->currentIndex() < 0 ? 0 : cboType->currentData().toInt();
}

void CompanyFields::SelectType(int type)
{
    // findData gives -1 for a number not in the list, and index -1 clears the choice, which
    // SelectedType then reports as 0.
    cboType->setCurrentIndex(cboType->findData(type));
}

} // namespace shell
