#pragma once

#include <QStringList>

// The walls around a picture child, put up before it reads a byte of its picture.
namespace child_sandbox {

// The address space one child may take: a picture at the pixel limit twice over, the
// libraries and their threads.
inline constexpr long long kMemoryBytes = 2048LL << 20;
// The processor time one child may take, over all its threads; the board ends it sooner by
// the clock.
inline constexpr int kCpuSeconds = 4;

// Limits the process's memory and processor time, and lets it leave no core.
// Under AddressSanitizer, whose shadow memory reserves terabytes, the memory is not limited.
void limitResources();

// From here on, files may be opened only for reading and only beneath `folders` (the fonts' own:
// an SVG's text needs its font files, which the font library opens as it draws), where the
// kernel's Landlock allows it. False when the kernel has no Landlock; then no file at all may
// be opened once filterSystemCalls() holds.
bool readOnlyBeneath(const QStringList& folders);

// From here on the process may use only the system calls decoding needs: no file is opened
// (but for reading, when `mayRead`, beneath the folders of readOnlyBeneath()), no socket made,
// no program started, no process but its own threads made. False when the kernel or the
// library refuses the filter; the child then goes on without it.
bool filterSystemCalls(bool mayRead);

} // namespace child_sandbox
