// pinmark-server: the community service's entry point.
int main() {
  return 0;
}
