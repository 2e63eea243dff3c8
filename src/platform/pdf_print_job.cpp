/*
 * Collects the report's bytes and turns them into a PDF only at the end, opening the destination
 * once the PDF is made.
 */
#include "platform/pdf_print_job.h"

#include "base/printed_pages.h"
#include "platform/pdf_document.h"

namespace kithly::platform {

std::size_t PdfPrintJob::write(std::string_view bytes) {
  stream_ += bytes;
  return bytes.size();
}

bool PdfPrintJob::finish() {
  // Keeps a repeated finish from sending the report twice.
  if (delivered_) return true;
  error_.clear();
  if (!deliver()) return false;
  delivered_ = true;
  stream_.clear();
  return true;
}

bool PdfPrintJob::deliver() {
  const std::vector<base::PrintedPage> pages = base::printed_pages(stream_);
  if (pages.empty()) return true;
  std::string pdf;
  if (!make_pdf(pages, paper_, pdf, error_)) return false;
  std::unique_ptr<PrintJob> job = destination_(error_);
  if (!job) return false;
  if (job->write(pdf) == pdf.size() && job->finish()) return true;
  // Read while the job still exists, as it is destroyed on return.
  error_ = job->error();
  return false;
}

}  // namespace kithly::platform
