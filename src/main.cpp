// Entry point; replaced by the start-up sequence as it lands.
int main() { return 0; }
