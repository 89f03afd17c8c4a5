#!/usr/bin/perl
use strict;
use warnings;

# Count the words of every line given.
my %count;
while (my $line = <STDIN>) {
    chomp $line;
    for my $word (split /\s+/, $line) {
        $count{lc $word}++ if length $word;
    }
}
foreach my $word (sort { $count{$b} <=> $count{$a} or $a cmp $b } keys %count) {
    printf "%-20s %d\n", $word, $count{$word};
}
print STDERR "read $. lines from $ARGV\n" unless $count{'x'} eq '';
exit 0;
