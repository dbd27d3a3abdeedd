/*
 * Runs a folder import on a thread that Start creates. Run opens its own database connection,
 * imports the folder into the shared store, and stores the outcome, counts and error. Readers
 * should use those only after Finished, which is relayed from the thread's finished signal.
 */
#include "main_tool/sales/SalesImportJob.h"

#include <QThread>

CSalesImportJob::CSalesImportJob(std::string databaseAddress, CEcrReport& store, std::wstring folder)
    : m_strAddress(std::move(databaseAddress)), m_store(store), m_strFolder(std::move(folder)) {}

CSalesImportJob::~CSalesImportJob() {
  // Blocks until Run has returned, so the thread never outlives the members it writes.
  if (m_pThread) m_pThread->wait();
}

void CSalesImportJob::Start() {
  m_pThread.reset(QThread::create([this] { Run(); }));
  connect(m_pThread.get(), &QThread::finished, this, &CSalesImportJob::Finished);
  m_pThread->start();
}

// On the job's thread, with a connection of its own to the database.
void CSalesImportJob::Run() {
  CSalesDatabase db;
  ImportProgress progress;
  progress.progress = [this](size_t done, size_t total) { emit Progress(done, total); };
  m_bSucceeded = db.Open(m_strAddress, m_strError) &&
                 ImportFolder(m_store, db, m_strFolder, ImportOptions{}, progress, m_counts, m_strError);
}
