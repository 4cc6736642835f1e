// The test programs' shared precompiled header is made from this empty file.
