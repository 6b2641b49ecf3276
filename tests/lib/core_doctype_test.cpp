// Report codes of document types, the party side of a document type, and the fixed
// inward, outward and challan/GRN lists against the catalogue's stock directions.

#include "core_fixture.h"
#include "lib/BalText.h"
#include "lib/DocType.h"
#include "lib/PrdDocVal.h"

namespace {

// The ids paired with an empty text show that an id without a code yields an empty string, be it
// 0, -2 or a gap such as 17. Several ids share a code (93 and 210 are both SALE), so a code cannot
// be turned back into one id.
TEST(CoreDocType, ReportCodesOfDocumentTypes)
{
    const std::pair<int, const char*> cases[] = {
        {93, "SALE"},  {210, "SALE"},  {92, "PURC"},  {94, "MRNS"},  {95, "DLCH"},   {96, "SLRT"},  {97, "PRRT"},
        {99, "OPSTK"}, {202, "OPSTK"}, {191, "TROut"}, {193, "TROut"}, {192, "TRIn"}, {-1, "OPBL"},
        {13, "PURC"},  {14, "SALE"},   {67, "RCPT"},  {68, "PMNT"},  {69, "JV"},     {70, "DRNT"},  {71, "CRNT"},
        {62, "CSDP"},  {63, "CSWT"},   {52, "EXSTK"}, {53, "SHSTK"}, {72, "GDM"},    {75, "BILL"},  {77, "QTN"},
        {140, "OPD"},  {200, "MCONV"}, {183, "TRANS"}, {220, "PATTI"}, {176, "TR-6"}, {15, "RCPT"},
        {0, ""},       {17, ""},       {30, ""},      {48, ""},      {49, ""},       {51, ""},      {54, ""},
        {61, ""},      {300, ""},      {-2, ""},
    };
    for (const auto& [docId, code] : cases)
        EXPECT_EQ(lib::GetDocType(docId), QString::fromLatin1(code)) << docId;
}

TEST(CoreDocType, PartySideOfADocumentType)
{
    // The result is optional, and no value is not the same as 0: 191 and 0 return 0, while 30 and
    // 69 return nothing. A caller that falls back to 0 merges the two cases.
    const std::pair<int, std::optional<int>> cases[] = {
        {92, 2}, {96, 2}, {67, 2},  {93, 1}, {210, 1}, {97, 1}, {68, 1}, {75, 1},
        {94, std::nullopt}, {95, std::nullopt}, {30, std::nullopt}, {69, std::nullopt}, {99, std::nullopt},
        {140, std::nullopt}, {62, std::nullopt}, {191, 0}, {0, 0},
    };
    for (const auto& [docId, side] : cases)
        EXPECT_EQ(lib::GetPartyEffect(docId), side) << docId;
}

using CoreDocLists = CoreDb;

TEST_F(CoreDocLists, FixedInwardAndOutwardListsAgreeWithTheCatalogue)
{
    // Every type the fixed lists call inward or outward that the catalogue moves stock
    // with moves it in that direction.
    const QStringList in = App::state().strInDocIds.split(QLatin1Char(','));
    // Splitting lets whole ids be compared, so 9 is not found inside 93 as it would be in the
    // joined text.
    const QStringList out = App::state().strOutDocIds.split(QLatin1Char(','));
    for (int docId = 1; docId <= 230; ++docId) {
        const QString id = QString::number(docId);
        // An id found in neither catalogue list is skipped, as there is no direction to compare it
        // with.
        if (lib::IsInwardDoc(docId) && (in.contains(id) || out.contains(id))) {
            EXPECT_TRUE(in.contains(id)) << docId;
        }
        if (lib::IsOutwardDoc(docId) && (in.contains(id) || out.contains(id))) {
            EXPECT_TRUE(out.contains(id)) << docId;
        }
        // This holds for the skipped ids too: no id from 1 to 230 may be both inward and outward.
        EXPECT_FALSE(lib::IsInwardDoc(docId) && lib::IsOutwardDoc(docId)) << docId;
    }
    EXPECT_TRUE(lib::IsDCGRNDoc(94));
    EXPECT_TRUE(lib::IsDCGRNDoc(130));
    EXPECT_FALSE(lib::IsDCGRNDoc(93));
    EXPECT_FALSE(lib::IsDCGRNDoc(174));
}

} // namespace
