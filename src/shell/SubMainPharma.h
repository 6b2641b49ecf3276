#pragma once
// Start-up of the program and the shell procedures several windows call.

#include <QString>
#include <cstdint>

class QWidget;

namespace db {
class Connection;
}

namespace shell {

// Model code of this build and the version text after the caption.
inline constexpr std::int16_t kModelPharmaRetail = 57;

// The entry point: constants, then the main window, whose load carries the rest.
void Main();

// Sets the data-file paths and the constants of this build, and the year filter for the
// current ids. A step that fails is skipped.
void InitConstants();

// Reads the database password from the program's settings file (Tarvelo.ini) into the
// program state; empty when the file or the value is missing.
void ReadDatabasePassword();

// Reads the company's details from NewMst into the program state. Returns false (after the
// box) when the company has no row; the details then keep their previous values.
bool LoadCompanyInfo(std::int16_t newId, db::Connection& cn);

// Sets the main window's caption and hides the menus the model does not use.
void ApplyModel(QWidget* mainWindow);

// The main window's caption for the model, e.g. "Tarvelo Pharma Retail 1.9.96".
QString ModelCaption();

// The year filter text for the current company and year.
QString BuildYearFilter(std::int16_t newId, std::int16_t oldId, const QString& sttsId);

} // namespace shell
