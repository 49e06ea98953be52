je ai=j'ai
je aime=j'aime
ce est=c'est
il y a=il y a
que est-ce=qu'est-ce
