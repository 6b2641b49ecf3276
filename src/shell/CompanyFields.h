#pragma once
// The company detail controls shared by the company creation and company edit windows: the
// text boxes of NewMst's columns and the company type list, with their labels, laid out in
// two columns (the company's own address on the left, the registered office and the
// registration numbers on the right). Each box takes at most the characters of its column:
// the name kCompanyNameLength, short name 20, address lines, email and URL 50, pin codes 10,
// the other boxes 30.

#include "shell/CompanyCreation.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace shell {

inline constexpr int kCompanyNameLength = 50;

struct CompanyFields {
    // Creates the controls as children of the form, in tab order, and lays them out in the
    // returned grid, which the caller places.
    explicit CompanyFields(QWidget* form);

    QGridLayout* grid;
    QLineEdit *txtname, *txtsname, *txtaddr, *txtAddr2, *txtcity, *txtpin, *txtstate, *txtphone, *txtfax,
        *txtemail, *txturl;
    QLineEdit *txtregadd, *txtRegAdd2, *txtregcity, *txtregpin, *txteccno, *txtexrgno, *txtexrange, *txtexdiv,
        *txtexcomm, *txtcstno, *txtmstno;
    QComboBox* cboType;

    CompanyDetails Read() const;
    void Write(const CompanyDetails& details);

    // The item data of the chosen type, 0 when none is chosen.
    int SelectedType() const;
    // Chooses the type with that item data; any other number leaves no item chosen.
    void SelectType(int type);
};

} // namespace shell
