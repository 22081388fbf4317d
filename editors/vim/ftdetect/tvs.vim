" Tarvel scripts end in .tvs
au BufRead,BufNewFile *.tvs setfiletype tvs
