# fish completion for labmatch; every option the command line knows is here
# (tests/packaging checks it against the parser's own lists).
set -l commands compare report list standard check trials watch defaults help
set -l documents '(__fish_complete_suffix .cxf .xml .mxf .txt .ti1 .ti2 .ti3 .cie .it8 .cgats)'

complete -c labmatch -f
complete -c labmatch -n "not __fish_seen_subcommand_from $commands" -a "$commands"
complete -c labmatch -n "not __fish_seen_subcommand_from $commands" -a "$documents"
complete -c labmatch -n "not __fish_seen_subcommand_from $commands" -l version -d 'show the version'
complete -c labmatch -s h -l help -d 'show the help'

complete -c labmatch -n '__fish_seen_subcommand_from compare report list' -a "$documents"
for command in compare report
    set -l when "__fish_seen_subcommand_from $command"
    complete -c labmatch -n $when -x -l tolerance -d 'the largest ΔE that matches'
    complete -c labmatch -n $when -x -l reference-patch -d 'the reference patch, by name or number'
    complete -c labmatch -n $when -x -l sample-patch -d 'the sample patch, by name or number'
    complete -c labmatch -n $when -x -l pairing -a 'name order reference' -d 'how patches pair'
    complete -c labmatch -n $when -l strict -d 'an unmatched or missing patch fails too'
    complete -c labmatch -n $when -x -l metric -a 'cmc cmc:2:1 cmc:1:1 de00 de94 de94t de76' -d 'the formula'
    complete -c labmatch -n $when -x -l illuminants -d 'the primary illuminant, then the secondaries (D65/10,A/10)'
    complete -c labmatch -n $when -x -l mi-metric -a 'cmc cmc:2:1 cmc:1:1 de00 de94 de94t de76' -d 'the metamerism index formula'
    complete -c labmatch -n $when -x -l mi-tolerance -d 'the largest metamerism index that passes'
end
for command in compare report list
    set -l when "__fish_seen_subcommand_from $command"
    complete -c labmatch -n $when -x -l illuminant -a 'D50 D65 D55 D75 A C F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12' -d 'the illuminant'
    complete -c labmatch -n $when -x -l observer -a '2 10' -d 'the observer'
    complete -c labmatch -n $when -x -l condition -d 'the measurement condition'
end
complete -c labmatch -n '__fish_seen_subcommand_from standard; and not __fish_seen_subcommand_from add list show remove' -a 'add list show remove'
complete -c labmatch -n '__fish_seen_subcommand_from standard' -a "$documents"
complete -c labmatch -n '__fish_seen_subcommand_from check' -a "$documents"
for command in standard check trials report watch
    complete -c labmatch -n "__fish_seen_subcommand_from $command" -x -l database -d 'the database URL (sqlite:PATH, postgresql://USER@HOST/NAME)'
end
for command in standard check trials
    complete -c labmatch -n "__fish_seen_subcommand_from $command" -l json -d 'print JSON'
end
set -l adding '__fish_seen_subcommand_from standard; and __fish_seen_subcommand_from add'
complete -c labmatch -n $adding -x -l patch -d 'keep one patch of the document'
complete -c labmatch -n $adding -x -l tolerance -d 'the largest ΔE that matches'
complete -c labmatch -n $adding -x -l metric -a 'cmc cmc:2:1 cmc:1:1 de00 de94 de94t de76' -d 'the formula'
complete -c labmatch -n $adding -x -l illuminant -a 'D50 D65 D55 D75 A C F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12' -d 'the illuminant'
complete -c labmatch -n $adding -x -l observer -a '2 10' -d 'the observer'
complete -c labmatch -n $adding -x -l condition -d 'the measurement condition'
complete -c labmatch -n $adding -x -l illuminants -d 'the primary illuminant, then the secondaries (D65/10,A/10)'
complete -c labmatch -n $adding -x -l mi-metric -a 'cmc cmc:2:1 cmc:1:1 de00 de94 de94t de76' -d 'the metamerism index formula'
complete -c labmatch -n $adding -x -l mi-tolerance -d 'the largest metamerism index that passes'
complete -c labmatch -n $adding -x -l pairing -a 'name order reference' -d 'how patches pair'
complete -c labmatch -n $adding -l replace -d 'replace a standard of that name, keeping its trials'
complete -c labmatch -n '__fish_seen_subcommand_from standard; and __fish_seen_subcommand_from remove' -l with-trials -d 'remove its trials too'
complete -c labmatch -n '__fish_seen_subcommand_from check' -x -l operator -d 'who measured the samples'
complete -c labmatch -n '__fish_seen_subcommand_from check' -x -l note -d 'a note kept with each trial'
complete -c labmatch -n '__fish_seen_subcommand_from trials' -x -l since -d 'trials from this date'
complete -c labmatch -n '__fish_seen_subcommand_from trials' -x -l until -d 'trials up to this date'
complete -c labmatch -n '__fish_seen_subcommand_from trials' -l csv -d 'print CSV'
complete -c labmatch -n '__fish_seen_subcommand_from report' -x -l trial -d 'report a recorded trial'
complete -c labmatch -n '__fish_seen_subcommand_from report' -x -l standard -d 'compare with a standard, recording nothing'
complete -c labmatch -n '__fish_seen_subcommand_from compare' -l each -d 'compare every patch of the sample'
complete -c labmatch -n '__fish_seen_subcommand_from compare list' -l json -d 'print JSON'
complete -c labmatch -n '__fish_seen_subcommand_from compare' -l csv -d 'print CSV (with --each)'
complete -c labmatch -n '__fish_seen_subcommand_from list report' -x -l indices -a 'whiteness tint yellowness yellowness-e313 yellowness-d1925' -d 'indices of white goods'
complete -c labmatch -n '__fish_seen_subcommand_from compare list' -l cgats -d 'print CGATS.17 text'
complete -c labmatch -n '__fish_seen_subcommand_from report' -r -s o -l output -a '(__fish_complete_suffix .pdf)' -d 'the PDF file to write'
complete -c labmatch -n '__fish_seen_subcommand_from report' -x -l title -d "the report's title"
complete -c labmatch -n '__fish_seen_subcommand_from report' -x -l job -d 'the job'
complete -c labmatch -n '__fish_seen_subcommand_from report' -x -l customer -d 'the customer'
complete -c labmatch -n '__fish_seen_subcommand_from report' -x -l operator -d 'the operator'
complete -c labmatch -n '__fish_seen_subcommand_from report' -x -l note -d 'a note'
complete -c labmatch -n '__fish_seen_subcommand_from report' -x -l language -a 'en de' -d "the report's language"
complete -c labmatch -n '__fish_seen_subcommand_from defaults' -a 'read write'
complete -c labmatch -n '__fish_seen_subcommand_from defaults; and __fish_seen_subcommand_from read write' -a 'delta_E_formula illuminant observer delta_E_CMC_tolerance delta_E_CIE2000_tolerance delta_E_CIE1994_tolerance delta_E_CIE1976_tolerance illuminants mi_tolerance indices DisplayICCProfilePath report_title report_job report_customer report_operator database'
complete -c labmatch -n '__fish_seen_subcommand_from help' -a "$commands"
complete -c labmatch -n '__fish_seen_subcommand_from watch' -a '(__fish_complete_directories)'
complete -c labmatch -n '__fish_seen_subcommand_from watch' -x -l standard -d 'the standard to check against'
complete -c labmatch -n '__fish_seen_subcommand_from watch' -x -l report-dir -a '(__fish_complete_directories)' -d "write each trial's report here"
complete -c labmatch -n '__fish_seen_subcommand_from watch' -l once -d 'check what is there and exit'
complete -c labmatch -n '__fish_seen_subcommand_from watch' -x -l operator -d 'who measures'
