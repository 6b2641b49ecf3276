/*
 * Builds the heading texts of reports from the company fields of App::state(), read anew on each
 * call. The address and phone lines grow part by part through Append, so the order of its calls is
 * the printed order.
 */
#include "lib/ReportHeading.h"

#include "lib/AppState.h"

namespace lib {

report::FormulaValues CompanyHeading()
{
    const AppState& s = App::state();
    report::FormulaValues f;
    // Unlike the joined lines below, these values are set even when the field is empty.
    f.Set(QStringLiteral("CompName"), s.strCompName);
    f.Set(QStringLiteral("CompAdd1"), s.strCompAdd1);
    f.Set(QStringLiteral("CompAdd2"), s.strCompAdd2);
    f.Set(QStringLiteral("CompCity"), s.strCompCity);
    f.Set(QStringLiteral("CompPin"), s.strCompPin);
    return f;
}

QString CompanyPhones()
{
    return CompanyPhoneList(QStringLiteral(" / "));
}

namespace {

// Appends part after sep, or alone at the start of the line; an empty part is left out.
void Append(QString& line, const QString& sep, const QString& part)
{
    // Blanks alone count as empty, but a part that is kept goes in untrimmed.
    if (part.trimmed().isEmpty())
        return;
    line += (line.isEmpty() ? QString() : sep) + part;
}

} // namespace

QString CompanyStreetLine()
{
    const AppState& s = App::state();
    QString line;
    Append(line, QStringLiteral(" "), s.strCompAdd1);
    Append(line, QStringLiteral(" "), s.strCompAdd2);
    return line;
}

QString CompanyPlace(const QString& pinJoin)
{
    const AppState& s = App::state();
    QString line;
    // The line is still empty here, so this separator is never used.
    Append(line, QString(), s.strCompCity);
    // With no city, pin "12345" starts the line without pinJoin.
    Append(line, pinJoin, s.strCompPin);
    Append(line, QStringLiteral(", "), s.strCompState);
    Append(line, QStringLiteral(", "), s.strCompAdd3);
    return line;
}

QString CompanyPlaceLine(const QString& pinJoin)
{
    QString line = CompanyPlace(pinJoin);
    const QString phones = CompanyPhoneList();
    // Without a place the line starts "Phone: ", with no leading full stop.
    if (!phones.isEmpty())
        line += (line.isEmpty() ? QStringLiteral("Phone: ") : QStringLiteral(". Phone: ")) + phones;
    return line;
}

QString CompanyPhoneList(const QString& sep)
{
    const AppState& s = App::state();
    QString line;
    Append(line, sep, s.strCompPhone);
    Append(line, sep, s.strCompPhone2);
    return line;
}

} // namespace lib
