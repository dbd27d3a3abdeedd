// Pictra as the main tool runs it, whole process from start to exit: the
// composer's one-bit 288 x 216 picture by threshold, and a 4000 x 3000
// photograph (JPEG) fitted with --size 288x216 by error diffusion. Prints the
// median wall times against the targets; it never fails the build.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "logo_converter/tests/PictraHarness.h"

namespace {

struct Case {
  const char* szWhat;
  std::vector<std::string> args;
  int nRuns;
  const char* szTarget;
};

void Measure(const CPictraSandbox& sandbox, const Case& c) {
  sandbox.Run(c.args);  // warm the page cache and the image plug-ins
  std::vector<double> samples;
  int failures = 0;
  for (int run = 0; run < c.nRuns; ++run) {
    const int64_t start = NowNs();
    const PictraOutcome outcome = sandbox.Run(c.args);
    samples.push_back(static_cast<double>(NowNs() - start) / 1e6);
    failures += outcome.nStatus != 0;
  }
  Report(c.szWhat, Summarise(samples), c.nRuns, c.szTarget);
  if (failures) std::printf("  %d of %d runs failed\n", failures, c.nRuns);
}

}  // namespace

int main() {
  CPictraSandbox sandbox;
  const QImage photo = PhotoLikePicture(4000, 3000);
  if (!sandbox.Save(PhotoLikePicture(288, 216).convertToFormat(QImage::Format_Mono), "temp.bmp") ||
      !sandbox.Save(photo, "photo.jpg", "JPG")) {
    std::printf("Pictra benchmark: cannot write the pictures\n");
    return 0;
  }
  std::vector<std::string> fitted = sandbox.Arguments("photo.jpg", "PHOTO_E7H.ECR", 0, 1);
  fitted.insert(fitted.begin(), {"--size", "288x216"});
  const Case cases[] = {
      {"Pictra 288 x 216 one-bit BMP", sandbox.Arguments("temp.bmp", "TEMP_E7H.ECR", 0, 0), 21, "< 100 ms"},
      {"Pictra 4000 x 3000 JPEG --size 288x216", fitted, 11, "< 500 ms"},
  };
  for (const Case& c : cases) Measure(sandbox, c);
  return 0;
}
