#pragma once
// Whole or nothing: the checks every document's save goes through, driven by the document's
// own save. The test prepares the state the save starts from; its program folder is then
// copied once, and each run starts from a fresh copy of it of its own, opened on the program's
// connections, in a few worker processes forked from the test, so several runs go at once and
// no run has to undo another's files. A run that must be killed saves in a process of its own,
// forked from its worker.
//
//   FailEachStatement     the save fails at statement k, for every k: it reports one of its
//                         boxes, no transaction is left open, the files are exactly as before,
//                         and the same document saved again is saved whole.
//   KillAfterEachStatement the process is killed after statement k, for every k: the program
//                         opening the folder again finds the whole document or none, every file
//                         whole and, when asked, no journal left behind.
//   KillInsideCommit      the same with the process killed at each step of the commit across
//                         files: at every sync, before the super-journal's deletion (the
//                         moment the save counts as committed) and before each journal's.
//   KillAt                the same at the stops of any Stopper.
//   ConcurrentWriters     several processes save documents at once into the one folder.
//
//   testsupport::AtomicSave save;
//   save.files = {s.strYearPath, s.strMasterPath};
//   save.titles = {"Informative message"};
//   save.document = [&] { auto bill = std::make_shared<Bill>(...);
//                         return [=] { return testsupport::SaveOutcome::Of(Save(*bill)); }; };
//   testsupport::Atomicity atomic(save);      // the program's state now is the prepared state
//   EXPECT_GT(atomic.FailEachStatement(), 40);
//
// Failures a run finds (GoogleTest's EXPECT_ and ASSERT_ inside the callbacks too) are
// reported against the test, with the run's number. A callback may keep what it needs in the
// test's fixture: each worker has its own copy of it, as the test left it.

#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

// How one save ended: saved (with the document's key, when the caller gives one), or refused
// with its box.
struct SaveOutcome {
    bool saved = false;
    std::int64_t key = 0;
    QString title;
    QString text;
    int icon = 0;

    template <class T>
    static SaveOutcome Of(const lib::Result<T>& r, std::int64_t key = 0)
    {
        SaveOutcome o;
        o.saved = r.ok();
        if (o.saved) {
            o.key = key;
        } else {
            o.title = r.refusal().title;
            o.text = r.refusal().text;
            o.icon = r.refusal().icon;
        }
        return o;
    }
};

// A document's save as the harness drives it.
struct AtomicSave {
    // The data files the save writes (paths in the program folder).
    QStringList files;
    // Makes the document of one run and returns its save; each call of that saves the same
    // document (again) on the program's connections. Called once per run, on the prepared
    // state, before the save's statements are counted.
    std::function<std::function<SaveOutcome()>()> document;
    // The titles of the boxes a failed save may show.
    QStringList titles;
    // Columns left out when files are compared (a time of day the save stamps).
    QStringList skipColumns = {QStringLiteral("EntryTime")};
    // The connection the save runs its statements on (the year connection by default).
    std::function<db::Connection&()> connection;
    // After a kill, the program's opening of the folder leaves no journal or super-journal.
    bool noJournalsAfterKill = true;
    // Runs at once.
    int inFlight = 3;
};

// Where a run stops inside the save. Once the saving process reaches stop `n` it calls
// Stopped(fd), which tells the test and waits to be killed; a save that passes every stop ends
// its run whole. What the stopper makes is kept while the save runs.
struct Stopper {
    // Made before the program's files are opened from `folder`, the run's copy of the program
    // folder (a file-system shim, which the connections opened meanwhile go through).
    std::function<std::shared_ptr<void>(int n, int fd, const QString& folder)> beforeOpen;
    // Made in the saving process just before the save (a statement probe on its connection).
    std::function<std::shared_ptr<void>(int n, int fd)> beforeSave;
};
void Stopped(int fd);

struct KillCounts {
    int runs = 0;
    int whole = 0;   // the folder held the whole document
    int none = 0;    // the folder was as before the save
};

// The kills of KillInsideCommit, by the step of the commit they stopped at.
struct CommitKills {
    KillCounts syncs;          // at the nth sync of a file of the folder
    KillCounts superJournal;   // before the super-journal is deleted
    KillCounts journals;       // before the nth journal is deleted
};

class Atomicity {
public:
    // The program's state now (its open connections and their files) is the state every run
    // starts from; the connections are closed while the harness lives and opened again after.
    explicit Atomicity(AtomicSave save);
    ~Atomicity();
    Atomicity(const Atomicity&) = delete;
    Atomicity& operator=(const Atomicity&) = delete;

    // Fails statement k of the save, for every statement; returns the number of statements.
    int FailEachStatement();
    // Kills the process after statement k of the save, for every k.
    KillCounts KillAfterEachStatement();
    // Kills the process at every step of the save's commit across files.
    CommitKills KillInsideCommit();
    // Kills the process at stop n of the stopper, for every n until a save passes them all.
    KillCounts KillAt(const Stopper& stopper);

    // The files the save writes, as the prepared state holds them and as a save leaves them.
    const QStringList& Before();
    const QStringList& After();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// `writers` processes open the program's folder and, all at once, save `count` documents
// each: save(writer, i) for i from 0. Once they have ended, the program's connections are
// opened again and check(writer, i, outcome) runs for every document in the test. Returns the
// outcomes by writer.
std::vector<std::vector<SaveOutcome>> ConcurrentWriters(
    int writers, int count, const std::function<SaveOutcome(int writer, int i)>& save,
    const std::function<void(int writer, int i, const SaveOutcome&)>& check = {});

// Opens the program's company and year in another folder holding the same files, as the
// program does at company selection (the program state's paths follow).
void OpenCompanyIn(const QString& folder);

// For work that is not one document's save (a maintenance run over the year), driven by hand:
// InChild runs `body` in a process of its own, forked from the test, on the program folder
// `folder` opened as the program opens it, and returns body's value (3 when it threw, 100
// when the process died). KilledAfterStatement runs `work` so in `folder` and kills its process
// after statement k of the year connection; false when the work ran all its statements first
// (the process is killed all the same, once it has said so).
int InChild(const QString& folder, const std::function<int()>& body);
bool KilledAfterStatement(const QString& folder, int k, const std::function<void()>& work);

} // namespace testsupport
