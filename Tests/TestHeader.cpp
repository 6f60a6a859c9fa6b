// The translation unit of the target that precompiles the GoogleTest and GoogleMock header for
// every test program; the header is all it compiles.
