// The file layer's own lines on standard error ("quillfen: ... is
// read-only") said as the companion command's ("quillfen-cli: ..."), so
// that everything the command says carries its name.
//
// Does not: change what the command itself writes, or any other line.
#pragma once

// Replaces the C library's standard error stream by one that rewrites the
// prefix of each line; for the program's main only, before any work.
void PrefixFileLayerLines();
